#include "menus/loading/ui_loading.h"

#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"
#include "platform/tween.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void UILoading::OnSetUp(UIParam*) {
  isShowNoInternet = false;
  if (goBtnBack) goBtnBack->SetActive(false);
  SoundManager::Instance()->PlaySoundFX(SoundIndex::SoundMenu, true);
  valueSlider = 0;
  if (loadingSlider) loadingSlider->setValue(0);
  if (imgLoading) imgLoading->SetFill(0);
  // One caption routine at a time: a second one would double the dots.
  if (caption_) StopCoroutine(caption_);
  caption_ = StartCoroutine(CaptionRoutine());
  if (imgLoading) eng::tween::FillAmount(*imgLoading, 1, timerLoading);
  // Clears the flag that an earlier OnCloseClick may have left set, so that old cancellation does
  // not carry over to this load.
  SoundManager::Instance()->isCancelLoading = false;
}

eng::Routine UILoading::CaptionRoutine() {
  if (txtLoading) txtLoading->text = kCaption;
  int count = 0;
  while (true) {
    co_await eng::WaitForSeconds{1};
    if (!txtLoading) continue;
    txtLoading->text += ".";
    // The third tick adds a fourth dot and removes it before the routine waits again, so at most
    // three are seen.
    if (++count > 2) {
      txtLoading->text = kCaption;
      count = 0;
    }
  }
}

void UILoading::ShowTextDownload(float value) {
  percent = value;
  if (imgLoading) eng::tween::FillAmount(*imgLoading, value, 0.2f);
}

void UILoading::OfferBack() {
  if (!goBtnBack || goBtnBack->activeSelf()) return;
  // The battle's fade-in covers this screen; the way back must be seen and pressed.
  MenuLink::Get().HideFade();
  goBtnBack->SetActive(true);
}

void UILoading::OnCloseClick() {
  BaseUI::OnCloseClick();
  SoundManager::Instance()->isCancelLoading = true;
  MenuLink::Get().LeaveLoading();
}

}  // namespace Core
