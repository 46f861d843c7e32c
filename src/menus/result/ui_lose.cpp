/*
 * Presents a lost song and routes the player's way out of it. Each exit pauses the game-over sound
 * and hides the screen. Home and replay do so at once, while restart waits for the interstitial's
 * callback.
 */
#include "menus/result/ui_lose.h"

#include "framework/timer.h"
#include "gameplay/link/battle_link.h"
#include "gameplay/link/practice_link.h"
#include "menus/result/screen_calls.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void UILose::OnSetUp(UIParam* param) {
  screens::Play(SoundIndex::GameOver);
  // The cast gives null for a null or foreign parameter; the skip button is then hidden and the
  // summary shows a default PlaySummary.
  auto* lose = dynamic_cast<LoseParam*>(param);
  if (goBtnSkip) goBtnSkip->SetActive(lose && lose->isShowSkipBtn);
  if (summary) summary->Show(lose ? lose->summary : PlaySummary{});
  if (goReplay) goReplay->SetActive(PracticeLink::Get().HasReplay());
  if (!goBtn) return;
  // Hidden anew on every set-up, since the previous showing left it active.
  goBtn->SetActive(false);
  eng::Handle<UILose> self(this);
  // Owned by this screen: dropped if the screen is gone or hidden by then.
  Kestrune::Timer::DelayedCall(
      kButtonDelay,
      [self] {
        if (self && self->goBtn) self->goBtn->SetActive(true);
      },
      this);
}

void UILose::OnRestartClicked() {
  eng::Handle<UILose> self(this);
  screens::Interstitial(
      [self] {
        screens::Play(SoundIndex::Click);
        screens::Pause(SoundIndex::GameOver);
        // The screen may be gone by now; the restart goes ahead either way.
        if (self) UIManager::Instance()->HideUI(self.get());
        MenuLink::Get().RestartGame();
      },
      "restart");
}

void UILose::OnWatchReplayClick() {
  screens::Play(SoundIndex::Click);
  screens::Pause(SoundIndex::GameOver);
  UIManager::Instance()->HideUI(this);
  PracticeLink::Get().WatchReplay();
}

void UILose::OnHomeClick() {
  screens::Play(SoundIndex::Click);
  screens::Pause(SoundIndex::GameOver);
  UIManager* manager = UIManager::Instance();
  manager->HideUI(this);
  manager->ShowUI(UIIndex::UISelectWeek);
  screens::Interstitial([] { MenuLink::Get().GotoHome(); }, "go_to_home");
}

}  // namespace Core
