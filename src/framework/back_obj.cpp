/*
 * Runs a panel's showing and closing. Enabling it plays the Show clip, puts it on the back stack
 * and connects the close button; DoOff pops the stack, plays Hide and deactivates the panel after
 * a wait.
 */
#include "framework/back_obj.h"

#include <algorithm>

#include "framework/base_scene.h"

namespace Kestrune {

void BackObj::Awake() {
  animPopUp = GetComponent<eng::Animation>();
  // With no Animation, no clip is registered, so HasClip stays false and the panel shows and hides
  // without one.
  if (!animPopUp) return;
  if (popUpShow) {
    animPopUp->AddClip(popUpShow, "Show");
    nameClips.emplace_back("Show");
  }
  if (popUpHide) {
    animPopUp->AddClip(popUpHide, "Hide");
    nameClips.emplace_back("Hide");
  }
}

bool BackObj::HasClip(const std::string& name) const {
  return animPopUp && std::find(nameClips.begin(), nameClips.end(), name) != nameClips.end();
}

void BackObj::OnEnable() {
  isDoOffed = false;
  if (HasClip("Show")) animPopUp->Play("Show");
  BaseScene::AddNewBackObj(this);
  if (closeBtn) {
    closeBtn->interactable = true;
    closeListener_ = closeBtn->onClick.AddListener([self = eng::Handle<BackObj>(this)] {
      if (self) self->DoOff();
    });
  }
  if (delegateOnThisPopUpShow) {
    // Runs a copy, so a callback that reassigns the member does not destroy the function being
    // executed.
    auto show = delegateOnThisPopUpShow;
    show();
    delegateOnThisPopUpShow = nullptr;
  }
}

void BackObj::OnDisable() {
  if (closeBtn && closeListener_) closeBtn->onClick.RemoveListener(closeListener_);
  closeListener_ = 0;
  if (delegateOnThisPopUpHide) {
    auto hide = delegateOnThisPopUpHide;
    hide();
    delegateOnThisPopUpHide = nullptr;
  }
}

void BackObj::DoOff() {
  if (isDoOffed || !gameObject().activeInHierarchy()) return;
  StartCoroutine(DoOffRoutine());
}

eng::Routine BackObj::DoOffRoutine() {
  // Blocks further presses while the hide clip plays; OnEnable makes the button interactable
  // again.
  if (closeBtn) closeBtn->interactable = false;
  BaseScene::Remove();
  if (HasClip("Hide")) animPopUp->Play("Hide");
  if (actionDoOff) {
    auto action = actionDoOff;
    action();
  }
  co_await eng::WaitForSecondsRealtime{timeAnimClose};
  gameObject().SetActive(false);
}

// Skips the Hide clip, the wait and actionDoOff.
void BackObj::DoOffNotDelay() {
  if (isDoOffed) return;
  BaseScene::Remove();
  gameObject().SetActive(false);
}

void BackObj::ShowStack() { gameObject().SetActive(true); }

}  // namespace Kestrune
