#include "menus/result/ui_lose.h"

#include "framework/timer.h"
#include "gameplay/session/game_manager.h"
#include "menus/result/screen_calls.h"
#include "menus/ui_manager/ui_manager.h"

namespace Core {

void UILose::OnSetUp(UIParam* param) {
  screens::Play(SoundIndex::GameOver);
  auto* lose = dynamic_cast<LoseParam*>(param);
  if (goBtnSkip) goBtnSkip->SetActive(lose && lose->isShowSkipBtn);
  if (!goBtn) return;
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
        if (self) UIManager::Instance()->HideUI(self.get());
        if (GameManager* game = screens::Game()) game->RestartGame();
      },
      "restart");
}

void UILose::OnHomeClick() {
  screens::Play(SoundIndex::Click);
  screens::Pause(SoundIndex::GameOver);
  UIManager* manager = UIManager::Instance();
  manager->HideUI(this);
  manager->ShowUI(UIIndex::UISelectWeek);
  screens::Interstitial(
      [] {
        if (GameManager* game = screens::Game()) game->GotoHome();
      },
      "go_to_home");
}

}  // namespace Core
