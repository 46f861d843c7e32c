/*
 * Drives a dialog through its object's enable and disable events. Enabling a stacking dialog
 * records it in the run's shared list, starts the pop-in and then raises its canvas; disabling
 * fires the one-shot close action. With isStack off, both events do nothing.
 */
#include "framework/base_dialog.h"

#include <algorithm>

#include "framework/run_state.h"
#include "platform/tween.h"

namespace Kestrune {

namespace {
struct DialogStack : eng::RuntimeService {
  std::vector<eng::Handle<BaseDialog>> boxes;
};
}  // namespace

std::vector<eng::Handle<BaseDialog>>& BaseDialog::StackBox() {
  return detail::RunState<DialogStack>().boxes;
}

void BaseDialog::Awake() {
  if (!canvas) canvas = GetComponent<eng::Canvas>();
}

void BaseDialog::OnEnable() {
  if (!isStack) return;
  StackBox().emplace_back(this);
  DoAppear();
  OnStart();
}

void BaseDialog::OnDisable() {
  if (!isStack) return;
  if (auto action = std::move(actionCloseBase)) {
    // Cleared before the call, so the action may set a new one for the next close.
    actionCloseBase = nullptr;
    action();
  }
}

void BaseDialog::DoAppear() {
  if (!isAnim) {
    if (OnAppearDone) OnAppearDone();
    return;
  }
  if (!mainPanel) return;
  eng::Transform& t = mainPanel->transform();
  t.localScale = {0, 0, 0};
  eng::Handle<BaseDialog> self(this);
  eng::tween::Scale(t, 1, 0.5f)
      .SetUpdate(true)
      .SetEase(eng::tween::Ease::OutBack)
      .OnComplete([self] {
        if (self && self->OnAppearDone) self->OnAppearDone();
      });
}

void BaseDialog::OnStart() {
  if (!canvas) return;
  // Layers start from 0: active dialogs at 4 and 7 put this one at 8.
  int top = 0;
  for (auto& box : StackBox())
    if (box && box->gameObject().activeInHierarchy() && box->canvas)
      top = std::max(top, box->canvas->sortingOrder);
  canvas->sortingOrder = top + 1;
}

void BaseDialog::DestroyBox() {
  if (OnCloseBox) OnCloseBox();
  eng::Destroy(&gameObject());
}

}  // namespace Kestrune
