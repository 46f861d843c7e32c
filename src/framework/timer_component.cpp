#include "framework/timer_component.h"

#include <vector>

#include "platform/engine/time.h"

namespace Kestrune {

void TimerComponent::DelayedCall(float delay, std::function<void()> action, eng::Component* target,
                                 bool forceEvenIfTargetIsInactive) {
  setEnabled(true);
  DelayedAction entry;
  entry.timeToExecute = static_cast<float>(eng::Time::unscaledTime()) + delay;
  entry.action = std::move(action);
  entry.target = target;
  entry.forceEvenIfTargetIsInactive = forceEvenIfTargetIsInactive;
  delayedActions.push_back(std::move(entry));
}

void TimerComponent::Update() {
  // Compare in float, like the stored times, so a zero delay is due in the same step.
  const float now = static_cast<float>(eng::Time::unscaledTime());
  // Snapshot first: calls scheduled by the actions below wait for the next frame.
  std::vector<std::list<DelayedAction>::iterator> due;
  for (auto it = delayedActions.begin(); it != delayedActions.end(); ++it)
    if (it->timeToExecute <= now) due.push_back(it);
  if (due.empty()) return;

  for (auto it : due) {
    DelayedAction entry = std::move(*it);
    delayedActions.erase(it);
    eng::Component* target = entry.target.get();
    bool targetLive = target && target->gameObject().activeInHierarchy();
    if ((entry.forceEvenIfTargetIsInactive || targetLive) && entry.action) entry.action();
  }
  if (delayedActions.empty()) setEnabled(false);
}

}  // namespace Kestrune
