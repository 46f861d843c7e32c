/*
 * Polls the retry and skip keys each frame and mirrors the practice link's state in the prompts.
 * The link carries out the retry, the skip and the stopping of a loop; kept here are the hold
 * timer, the one-retry latch and the last pass count shown. Objects are switched only when their
 * state differs.
 */
#include "gameplay/ui/practice_controls.h"

#include <string>

#include "gameplay/judging/accuracy.h"
#include "gameplay/link/practice_link.h"
#include "gameplay/ui/play_settings.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace Core {

void PracticeControls::Update() {
  PracticeLink& link = PracticeLink::Get();
  // After a retry, a key still held enters neither branch: fired_ blocks this one and the other
  // waits for the release, so one long hold cannot retry twice.
  if (eng::Input::GetKey(kRetryKey) && !fired_) {
    // Real time: the pause screen stops game time, and the retry works from it too.
    held_ += eng::Time::unscaledDeltaTime();
    ShowRing(held_ / kHoldSeconds);
    if (held_ >= kHoldSeconds) {
      fired_ = true;
      held_ = 0;
      ShowRing(0);
      link.Retry();
      return;
    }
  } else if (!eng::Input::GetKey(kRetryKey)) {
    held_ = 0;
    fired_ = false;
    ShowRing(0);
  }
  const bool canSkip = link.CanSkipIntro();
  if (goSkip && goSkip->activeSelf() != canSkip) goSkip->SetActive(canSkip);
  // Space skips unless a lane has it.
  if (canSkip && eng::Input::GetKeyDown(kSkipKey) && PlaySettings::LaneOf(kSkipKey) < 0)
    link.SkipIntro();
  const bool watching = link.Watching();
  if (goReplay && goReplay->activeSelf() != watching) goReplay->SetActive(watching);
  int passes = 0;
  double accuracy = 0;
  const bool looping = link.LoopStatus(passes, accuracy);
  if (goLoop && goLoop->activeSelf() != looping) goLoop->SetActive(looping);
  if (!looping) {
    // Forgets the count, so the next loop writes its line even if it begins at the same number.
    shownPasses_ = -1;
  } else if (txtLoop && passes != shownPasses_) {
    shownPasses_ = passes;
    // `passes` counts finished passes: 0 shows "pass 1" alone, and 2 shows "pass 3" with the last
    // accuracy.
    txtLoop->text = "LOOP  pass " + std::to_string(passes + 1) +
                    (passes > 0 ? "  last " + Accuracy::PercentText(accuracy) : std::string());
  }
}

void PracticeControls::OnStopLoopClick() { PracticeLink::Get().StopLoop(); }

void PracticeControls::OnDisable() {
  // Update does not run while disabled, so a half-finished hold would otherwise carry over to the
  // next enabling.
  held_ = 0;
  fired_ = false;
  ShowRing(0);
}

void PracticeControls::OnSkipClick() {
  if (PracticeLink::Get().CanSkipIntro()) PracticeLink::Get().SkipIntro();
}

void PracticeControls::ShowRing(float fill) {
  if (!imgRetryRing) return;
  const bool show = fill > 0;
  if (imgRetryRing->gameObject().activeSelf() != show) imgRetryRing->gameObject().SetActive(show);
  imgRetryRing->SetFill(fill);
}

}  // namespace Core
