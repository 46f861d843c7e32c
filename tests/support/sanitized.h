#pragma once
// Whether this test binary runs under AddressSanitizer or ThreadSanitizer: its start-up and
// steps are several times slower and memory is held for the sanitizer (freed memory in
// quarantine, shadow memory), so timings and resident memory differ.

namespace tugbeat::test {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace tugbeat::test
