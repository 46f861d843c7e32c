#pragma once
#include <functional>
#include <list>

#include "framework/delayed_action.h"
#include "platform/engine/object.h"

namespace Kestrune {

/// Holds the Timer's pending calls and runs the due ones once per frame. Its Update is on
/// (the component enabled) only while the list may be non-empty.
class TimerComponent : public eng::Component {
 public:
  /// Pending calls in the order they were scheduled.
  std::list<DelayedAction> delayedActions;

  void DelayedCall(float delay, std::function<void()> action, eng::Component* target,
                   bool forceEvenIfTargetIsInactive);
  /// Runs what is due. A throwing action is already off the list; the rest of the due calls
  /// wait for the next frame.
  void Update() override;
};

}  // namespace Kestrune
