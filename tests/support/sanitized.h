#pragma once
// Whether this test binary runs under AddressSanitizer: its start-up and steps are several
// times slower and freed memory sits in quarantine, so timings and resident memory differ.

namespace tugbeat::test {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace tugbeat::test
