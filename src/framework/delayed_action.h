#pragma once
#include <functional>

#include "platform/engine/object.h"

namespace Kestrune {

/// One pending call of the Timer.
struct DelayedAction {
  float timeToExecute = 0;  // unscaled application time at or after which it is due
  std::function<void()> action;
  eng::Handle<eng::Component> target;
  bool forceEvenIfTargetIsInactive = false;
};

/// Authoring-time scheduling record; the game never uses it at run time.
struct DelayedEditorAction {
  DelayedEditorAction(double timeToExecute, std::function<void()> action,
                      eng::Component* actionTarget, bool forceEvenIfTargetIsGone)
      : TimeToExecute(timeToExecute),
        Action(std::move(action)),
        ActionTarget(actionTarget),
        ForceEvenIfTargetIsGone(forceEvenIfTargetIsGone) {}

  double TimeToExecute;
  std::function<void()> Action;
  eng::Handle<eng::Component> ActionTarget;
  bool ForceEvenIfTargetIsGone;

  /// The per-editor-update step; there is no editor here, so it does nothing.
  static void EditorUpdate() {}
};

}  // namespace Kestrune
