#include "gameplay/ui/practice_controls.h"

#include "gameplay/link/practice_link.h"
#include "gameplay/ui/play_settings.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace Core {

void PracticeControls::Update() {
  PracticeLink& link = PracticeLink::Get();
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
}

void PracticeControls::OnDisable() {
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
