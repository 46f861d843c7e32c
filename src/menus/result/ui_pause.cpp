/*
 * Freezes game time while shown and turns button clicks into session or practice-loop calls. Home,
 * restart and resume do their work inside the interstitial's callback, so they hold only a handle
 * to the screen and test it there. The loop buttons act immediately, and ShowLoopState decides at
 * set-up which of them are offered.
 */
#include "menus/result/ui_pause.h"

#include <cstdio>
#include <optional>

#include "gameplay/link/battle_link.h"
#include "gameplay/link/practice_link.h"
#include "menus/result/screen_calls.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
std::string Seconds(float s) {
  char text[32];
  // One decimal is kept, so 12.34 reads "12.3 s"; snprintf cuts off whatever exceeds the buffer.
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}
}  // namespace

void UIPause::OnSetUp(UIParam*) {
  eng::Time::setTimeScale(0);
  ShowLoopState();
}

void UIPause::OnClickHome() {
  screens::Play(SoundIndex::Click);
  eng::Handle<UIPause> self(this);
  screens::Interstitial(
      [self] {
        MenuLink::Get().GotoHome();
        UIManager* manager = UIManager::Instance();
        // Only the hiding depends on the screen still existing; the song list is shown regardless.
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

void UIPause::OnClickLoopStart() {
  screens::Play(SoundIndex::Click);
  // The mark stands for the paused moment, so it is set before ResumeGame lets the song move on.
  PracticeLink::Get().MarkLoop();
  // Straight back to the song: the end is marked at a later pause.
  MenuLink::Get().ResumeGame();
  UIManager::Instance()->HideUI(this);
}

void UIPause::OnClickLoopEnd() {
  screens::Play(SoundIndex::Click);
  // False means no loop was made: the screen stays up with the reason, and the other buttons
  // remain usable.
  if (!PracticeLink::Get().LoopToMark()) {
    ShowLoopText(kNoNotes);
    return;
  }
  UIManager::Instance()->HideUI(this);
}

void UIPause::OnClickStopLoop() {
  screens::Play(SoundIndex::Click);
  PracticeLink::Get().StopLoop();
  MenuLink::Get().ResumeGame();
  UIManager::Instance()->HideUI(this);
}

void UIPause::ShowLoopState() {
  PracticeLink& link = PracticeLink::Get();
  float from = 0, to = 0;
  const bool looping = link.LoopSpan(from, to);
  const bool canPick = !looping && link.CanLoop();
  // The mark is asked for only when a loop can be picked, so LOOP END cannot appear while a loop
  // runs. A running loop thus shows only STOP LOOP, a pickable one LOOP START, and LOOP END joins
  // it once a mark exists.
  const std::optional<float> mark = canPick ? link.LoopMark() : std::nullopt;
  if (goLoopStart) goLoopStart->SetActive(canPick);
  if (goLoopEnd) goLoopEnd->SetActive(mark.has_value());
  if (goStopLoop) goStopLoop->SetActive(looping);
  if (looping)
    ShowLoopText("Looping " + Seconds(from) + " to " + Seconds(to));
  else if (mark)
    ShowLoopText("Loop start at " + Seconds(*mark));
  else
    ShowLoopText("");
}

void UIPause::ShowLoopText(const std::string& text) {
  if (txtLoop) txtLoop->text = text;
}

void UIPause::OnClickResume() {
  screens::Play(SoundIndex::Click);
  // The battle stays paused, music and all, until the advert has gone: the lanes are covered.
  eng::Handle<UIPause> self(this);
  screens::Interstitial(
      [self] {
        // If the screen was destroyed or hidden while the advert ran, this late callback must not
        // resume a battle the player has already left.
        if (!self || !self->gameObject().activeInHierarchy()) return;
        MenuLink::Get().ResumeGame();
        UIManager::Instance()->HideUI(self.get());
      },
      "");
}

}  // namespace Core
