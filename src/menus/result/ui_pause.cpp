#include "menus/result/ui_pause.h"

#include "gameplay/link/battle_link.h"
#include "gameplay/link/practice_link.h"
#include "menus/result/screen_calls.h"
#include "platform/engine/time.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void UIPause::OnSetUp(UIParam*) { eng::Time::setTimeScale(0); }

void UIPause::OnClickHome() {
  screens::Play(SoundIndex::Click);
  eng::Handle<UIPause> self(this);
  screens::Interstitial(
      [self] {
        MenuLink::Get().GotoHome();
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
        UIManager* manager = UIManager::Instance();
        if (self) manager->HideUI(self.get());
        manager->HideUI(UIIndex::UIGameplay);
        // The quick retry: with the song's music loaded the battle is back at once.
        PracticeLink::Get().Retry();
      },
      "");
}

void UIPause::OnClickLoop() {
  screens::Play(SoundIndex::Click);
  // Without notes there, the pause screen stays as it is.
  if (!PracticeLink::Get().LoopHere()) return;
  UIManager::Instance()->HideUI(this);
}

void UIPause::OnClickResume() {
  screens::Play(SoundIndex::Click);
  // The battle stays paused, music and all, until the advert has gone: the lanes are covered.
  eng::Handle<UIPause> self(this);
  screens::Interstitial(
      [self] {
        if (!self || !self->gameObject().activeInHierarchy()) return;
        MenuLink::Get().ResumeGame();
        UIManager::Instance()->HideUI(self.get());
      },
      "");
}

}  // namespace Core
