#pragma once
#include <cstddef>

// Counts heap allocations made on this thread while a scope is alive. Linking
// alloc_counter.cpp replaces the global operator new, so only benchmarks and tests use it.
namespace tugbeat::bench {

std::size_t AllocationCount();

class AllocationScope {
 public:
  AllocationScope();
  std::size_t Count() const;

 private:
  std::size_t start_;
};

}  // namespace tugbeat::bench
