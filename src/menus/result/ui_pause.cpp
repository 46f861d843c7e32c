#include "menus/result/ui_pause.h"

#include "gameplay/session/game_manager.h"
#include "menus/result/screen_calls.h"
#include "menus/ui_manager/ui_manager.h"
#include "platform/engine/time.h"

namespace Core {

void UIPause::OnSetUp(UIParam*) { eng::Time::setTimeScale(0); }

void UIPause::OnClickHome() {
  screens::Play(SoundIndex::Click);
  eng::Handle<UIPause> self(this);
  screens::Interstitial(
      [self] {
        if (GameManager* game = screens::Game()) game->GotoHome();
        UIManager* manager = UIManager::Instance();
        if (self) manager->HideUI(self.get());
        manager->ShowUI(UIIndex::UISelectWeek);
      },
      "");
}

void UIPause::OnClickRestart() {
  screens::Play(SoundIndex::Click);
  eng::Handle<UIPause> self(this);
  screens::Interstitial(
      [self] {
        if (GameManager* game = screens::Game()) game->RestartGame();
        UIManager* manager = UIManager::Instance();
        if (self) manager->HideUI(self.get());
        manager->HideUI(UIIndex::UIGameplay);
      },
      "");
}

void UIPause::OnClickResume() {
  screens::Play(SoundIndex::Click);
  screens::Interstitial(nullptr, "");
  if (GameManager* game = screens::Game()) game->ResumeGame();
  UIManager::Instance()->HideUI(this);
}

}  // namespace Core
