/*
 * Answers the two buttons of a popup: one clears flags in the save record and opens a link, the
 * other closes.
 */
#include "menus/option/ui_rate.h"

#include "menus/result/screen_calls.h"
#include "platform/engine/log.h"
#include "platform/link_opener.h"

namespace Core {

void UIRate::OnRateClick() {
  screens::Play(SoundIndex::Click);
  // Cleared before the link is tried, so the prompts stop even if opening it fails.
  if (GameSave* save = screens::Save()) {
    save->ShowRating = false;
    save->ShowRatingNewHot = false;
  }
  if (!links::OpenURL(linkApp)) eng::Debug::LogWarning("UIRate: could not open the store page");
}

void UIRate::OnCloseClick() {
  screens::Play(SoundIndex::Click);
  GameSave* save = screens::Save();
  if (save && save->isFirstOpen) screens::Interstitial(nullptr, "");
  BaseUI::OnCloseClick();
}

}  // namespace Core
