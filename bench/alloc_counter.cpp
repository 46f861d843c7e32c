/*
 * Replaces the global operator new and delete so that each allocation request made through them
 * adds one to a per-thread counter. Memory comes from malloc or aligned_alloc, both of which pair
 * with the free() in the deletes. AllocationScope notes the counter when built and reports the
 * growth since.
 */
#include "alloc_counter.h"

#include <cstdlib>
#include <new>

namespace {
// Thread-local, so allocations on other threads stay out of a scope's figure and no atomic is
// needed.
thread_local std::size_t g_allocations = 0;
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, which does the counting; counting here too would make each
// array count twice.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  ++g_allocations;
  auto a = static_cast<std::size_t>(align);
  // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 20 bytes
  // at 16 become 32.
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return ::operator new(size, align);
}
// The nothrow forms too (std::stable_sort's buffer uses them): left to the runtime, they pair
// its allocator with the free() below, which the sanitizers report as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++g_allocations;
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return ::operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace tugbeat::bench {
std::size_t AllocationCount() { return g_allocations; }
AllocationScope::AllocationScope() : start_(g_allocations) {}
// Frees are not subtracted, so this is allocations made, not blocks still live.
std::size_t AllocationScope::Count() const { return g_allocations - start_; }
}  // namespace tugbeat::bench
