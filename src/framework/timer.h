#pragma once
// One-shot delayed calls on real (unscaled) time, tied to a target component.
#include <functional>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace Kestrune {

/// Facade over the one persistent TimerComponent ("Timer", made on the first call).
class Timer {
 public:
  /// Runs `action` `delay` real seconds from now, if `actionTarget` still exists and is active
  /// in the hierarchy then (or regardless, when forced). Ignored unless the app is running;
  /// after quitting starts no timer object is created any more.
  static void DelayedCall(float delay, std::function<void()> action, eng::Component* actionTarget,
                          bool forceEvenIfObjectIsInactive = false);
  /// A delay of 0: runs at the timer's next per-frame step (this frame if it has not run yet).
  static void AtEndOfFrame(std::function<void()> action, eng::Component* actionTarget,
                           bool force = false);
  /// True while the engine's frame counter is below 2.
  static bool IsFirstFrame();
  static eng::WaitForSeconds GetWaitForSecondsInstruction(float seconds);
  static eng::WaitForSecondsRealtime GetWaitForSecondsRealtimeInstruction(float seconds);
  /// Start-up hook: watches the application's quitting notification.
  static void OnLoad();
  /// True once the application has started quitting.
  static bool IsQuitting();
};

}  // namespace Kestrune
