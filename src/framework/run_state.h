#pragma once
// Class-wide state of the framework lives per Runtime: each Runtime is one run of the app,
// so statics that a phone keeps for the life of the process here last for one Runtime.
#include "platform/engine/runtime.h"

namespace Kestrune::detail {

/// The current run's instance of `S` (a default-constructible RuntimeService), made on first use.
template <class S>
S& RunState() {
  return eng::Runtime::Current().Service<S>();
}

}  // namespace Kestrune::detail
