/*
 * Shows a won song and adds its coins to the shared save record. OnSetUp takes the reward from the
 * parameter and clears isWatchAds, the flag through which the payment paths know of each other.
 * The rewarded video and the replay button set it when they pay, and the home button pays only
 * while it is clear. Credits are followed directly by SaveProgress.
 */
#include "menus/result/ui_win.h"

#include <string>

#include "ads/advertisements.h"
#include "gameplay/link/battle_link.h"
#include "gameplay/link/practice_link.h"
#include "menus/result/screen_calls.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/ui.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void UIWin::OnSetUp(UIParam* param) {
  screens::Play(SoundIndex::Victory);
  GameSave* save = screens::Save();
  if (txtCoin && save) txtCoin->text = std::to_string(save->Coin);
  auto* win = dynamic_cast<WinParam*>(param);
  // Without a WinParam the reward is 0, so an amount from an earlier showing is not paid again.
  valueCoinReward = win ? win->valueCoinReward : 0;
  if (summary) summary->Show(win ? win->summary : PlaySummary{});
  ShowReward();
  if (btnX5) btnX5->gameObject().SetActive(true);
  if (btnReplay) btnReplay->gameObject().SetActive(PracticeLink::Get().HasReplay());
  // Clearing the flag opens payment for this showing; the screen object is reused, so it may still
  // be set from the last one.
  isWatchAds = false;
}

void UIWin::OnWatchReplayClick() {
  screens::Play(SoundIndex::Click);
  screens::Pause(SoundIndex::Victory);
  // Skipped when the video has already paid; otherwise the base reward is credited before the
  // screen is left.
  if (!isWatchAds) {
    isWatchAds = true;  // paid: a second showing starts afresh
    if (GameSave* save = screens::Save()) {
      save->Coin += valueCoinReward;
      screens::SaveProgress();
    }
  }
  UIManager::Instance()->HideUI(this);
  PracticeLink::Get().WatchReplay();
}

void UIWin::ShowReward() {
  if (txtCoinReward) txtCoinReward->text = "+" + std::to_string(valueCoinReward);
}

void UIWin::OnX5Click() {
  screens::Play(SoundIndex::Click);
  auto* ads = Kestrune::Ads::Advertisements::Instance();
  if (!ads) return;
  eng::Handle<UIWin> self(this);
  ads->ShowRewardedVideo(
      [self](bool earned) {
        // One payment per showing, whatever the advert reports afterwards.
        if (!self || !earned || self->isWatchAds) return;
        // The field itself is overwritten, so the label and the credit use one number: a reward of
        // 50 shows "+250" and adds 250.
        self->valueCoinReward *= 5;
        self->ShowReward();
        if (GameSave* save = screens::Save()) {
          save->Coin += self->valueCoinReward;
          screens::SaveProgress();
          if (self->txtCoin) self->txtCoin->text = std::to_string(save->Coin);
        }
        self->isWatchAds = true;
        if (self->btnX5) self->btnX5->gameObject().SetActive(false);
      },
      "OnX5Click");
}

void UIWin::OnHomeClick() {
  MenuLink& game = MenuLink::Get();
  game.UnloadCharacter();
  // With no callback, nothing here waits for the advert: the screen change and the payment below
  // run straight on.
  screens::Interstitial(nullptr, "");
  game.DisableGameContent();
  screens::Play(SoundIndex::Click);
  screens::Pause(SoundIndex::Victory);
  UIManager* manager = UIManager::Instance();
  manager->HideUI(UIIndex::UIGameplay);
  manager->HideUI(this);
  manager->ShowUI(UIIndex::UISelectWeek);
  // After a five-fold payment valueCoinReward still holds the larger sum, so this check keeps it
  // from being added a second time.
  if (!isWatchAds) {
    if (GameSave* save = screens::Save()) {
      save->Coin += valueCoinReward;
      // At once: a player who leaves the app from the song list must keep the win.
      screens::SaveProgress();
    }
    // The song list was set up before the coins arrived.
    UISelectWeek::RefreshShownCoins();
  }
}

}  // namespace Core
