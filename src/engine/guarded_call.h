#pragma once
// A component callback that throws is logged with the component's type and the frame goes
// on: one faulty component must not stop the others.
#include <exception>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace eng::detail {

template <class Fn>
void CallLoggingFailure(const Component* c, const char* what, Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " of " + c->TypeName() + " failed: " + e.what());
  }
}

}  // namespace eng::detail
