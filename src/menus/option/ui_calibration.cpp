/*
 * Loops a click track and takes its playback position as the one clock for both the flashing
 * target and the taps, each corrected by the same output delay. Key presses found in Update and
 * clicks on the tap button meet in OnTapClick, which records the tap and refreshes the texts.
 * Saving passes the median to PlaySettings.
 */
#include "menus/option/ui_calibration.h"

#include <cmath>
#include <cstdio>

#include "gameplay/ui/play_settings.h"
#include "menus/option/ui_option.h"
#include "menus/result/screen_calls.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
const eng::Color kTargetLit{1, 0.85f, 0.3f, 1};
const eng::Color kTargetDim{0.35f, 0.3f, 0.5f, 1};
}  // namespace

double UICalibration::OutputDelay() const {
  // The default stands in when the audio system reports no delay.
  return eng::AudioOutputDelay().value_or(PlaySettings::kDefaultOutputDelay);
}

void UICalibration::OnSetUp(UIParam*) {
  // Taps from an earlier visit must not count towards this one.
  calibration_.Reset();
  if (beatSource) {
    beatSource->clip = clipBeat;
    beatSource->loop = true;
    beatSource->Play();
  }
  Refresh();
}

void UICalibration::OnHide() {
  if (beatSource) beatSource->Stop();
}

void UICalibration::Update() {
  if (!beatSource || !beatSource->isPlaying()) return;
  // Lit while the beat is heard: the clock's position less the output delay.
  double phase = std::fmod(beatSource->timeExact() - OutputDelay(), Calibration::kBeat);
  // Position 0.05 s with a delay of 0.1 s gives -0.05, which wraps to 0.45: the target stays dim
  // until the first beat is really heard.
  if (phase < 0) phase += Calibration::kBeat;
  if (imgTarget) imgTarget->color = phase < kFlash ? kTargetLit : kTargetDim;
  bool tapped = eng::Input::GetKeyDown(eng::KeyCode::Space);
  // Several keys going down in one frame make a single tap, since the search stops at the first
  // lane that has one.
  for (int lane = 0; lane < 4 && !tapped; ++lane)
    for (eng::KeyCode key : PlaySettings::LaneKeys(lane))
      tapped = tapped || eng::Input::GetKeyDown(key);
  if (tapped) OnTapClick();
}

void UICalibration::OnTapClick() {
  // The button can call this without Update's check, and a stopped source has no clock to measure
  // against.
  if (!beatSource || !beatSource->isPlaying()) return;
  calibration_.AddTap(beatSource->timeExact(), OutputDelay());
  Refresh();
}

void UICalibration::Refresh() {
  const int taps = calibration_.Taps();
  if (txtTaps) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "Taps %d / %d", taps, Calibration::kMinTaps);
    txtTaps->text = buf;
  }
  if (txtResult) {
    char buf[96];
    if (taps == 0) {
      // Until the first tap there is nothing to compute, so the offset in use is shown instead.
      std::snprintf(buf, sizeof buf, "Now %+d ms", PlaySettings::OffsetMs());
    } else {
      const Calibration::Result r = calibration_.Compute();
      std::snprintf(buf, sizeof buf, "Offset %+d ms, spread %d ms", r.offsetMs,
                    static_cast<int>(std::lround(r.spreadMs)));
    }
    txtResult->text = buf;
  }
  if (btnSave) btnSave->interactable = calibration_.Ready();
}

void UICalibration::OnSaveClick() {
  if (!calibration_.Ready()) return;
  screens::Play(SoundIndex::Click);
  PlaySettings::SetOffsetMs(calibration_.Compute().offsetMs);
  UIManager* manager = UIManager::Instance();
  manager->HideUI(this);
  // An options popup still showing underneath would otherwise keep the old number.
  if (auto* options = manager->FindUIVisible<UIOption>(UIIndex::UIOption)) options->RefreshOffset();
}

void UICalibration::OnCancelClick() {
  screens::Play(SoundIndex::Click);
  UIManager::Instance()->HideUI(this);
}

}  // namespace Core
