#pragma once
#include "platform/engine/app.h"
#include "platform/engine/object.h"

namespace Kestrune {

/// Keeps the screen from sleeping.
class NeverSleep : public eng::Component {
 public:
  void Start() override { eng::Screen::setSleepTimeout(eng::Screen::NeverSleep); }
};

}  // namespace Kestrune
