/*
 * Builds the calibration screen together with the beat sound it plays, which is computed sample by
 * sample and packed as a WAV in memory. The panel builder creates the component first, then gives
 * it the clip, the target picture, the texts and the save button, and ties the three buttons to
 * its handlers.
 */
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "menus/option/ui_calibration.h"
#include "platform/engine/audio.h"
#include "scenes/panels/result_panels.h"

namespace Scenes {

namespace {

const eng::Color kCalibrationInk{0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};

// Writes the lowest byte first, as WAV needs: 22050 is 0x5622, so four bytes come out as 22 56 00
// 00.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Four beats, the first higher: a short decaying tone at the start of every beat, as a
// 16-bit mono WAV that the screen loops.
std::shared_ptr<eng::AudioClip> MakeBeatClip() {
  constexpr int kRate = 22050, kBeats = 4;
  // Rounded down once, then multiplied, so all beats have the same whole number of frames and the
  // loop restarts exactly on a beat.
  const int beatFrames = static_cast<int>(kRate * Core::Calibration::kBeat);
  const int frames = beatFrames * kBeats;
  std::vector<uint8_t> wav;
  wav.reserve(44 + static_cast<size_t>(frames) * 2);
  for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own 8 bytes: 44 of header less 8 is 36, plus two bytes per frame.
  PutLe(wav, 36 + frames * 2, 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
  PutLe(wav, 16, 4);
  PutLe(wav, 1, 2);  // PCM
  PutLe(wav, 1, 2);  // mono
  PutLe(wav, kRate, 4);
  // One mono frame is 2 bytes, hence 44100 bytes per second, a block of 2 and 16 bits per sample.
  PutLe(wav, kRate * 2, 4);
  PutLe(wav, 2, 2);
  PutLe(wav, 16, 2);
  for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
  PutLe(wav, frames * 2, 4);
  for (int i = 0; i < frames; ++i) {
    const int beat = i / beatFrames;
    // Time restarts with each beat, so every tone begins at phase zero.
    const double t = static_cast<double>(i % beatFrames) / kRate;
    const double pitch = beat == 0 ? 1760 : 1320;
    // By the cut at 0.05 s the decay is down to exp(-4.5), about 1%, so the stop is hardly a step.
    // The 0.6 keeps peaks under 19661, well within 16 bits.
    const double v = t < 0.05 ? 0.6 * std::exp(-t * 90) * std::sin(2 * M_PI * pitch * t) : 0;
    // Going through int16_t keeps the two's complement bits of negative samples: -1 is stored as
    // FF FF.
    PutLe(wav, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))), 2);
  }
  auto clip = std::make_shared<eng::AudioClip>();
  clip->name = "CalibrationBeat";
  clip->frequency = kRate;
  clip->channels = 1;
  clip->length = static_cast<double>(frames) / kRate;
  clip->encoded = std::make_shared<const std::vector<uint8_t>>(std::move(wav));
  return clip;
}

}  // namespace

Core::UICalibration* BuildUICalibrationPanel(eng::GameObject* canvas) {
  using namespace panel;
  eng::GameObject* root = DimmedRoot(canvas, "UICalibration", 0.75f);
  auto* ui = root->AddComponent<Core::UICalibration>();
  ui->beatSource = root->AddComponent<eng::AudioSource>();
  ui->clipBeat = MakeBeatClip();
  TitledPanel(root, "UI/Common/panel_medium", {900, 1400}, "CALIBRATION", 600, {800, 120});
  AddText(Rect(root, "txtHelp", {0, 420}, {820, 70}), "Tap on every beat you hear", 42)->color =
      kCalibrationInk;
  AddText(Rect(root, "txtHelp2", {0, 360}, {820, 60}), "(the button, Space or a lane key)", 32)
      ->color = kCalibrationInk;
  eng::GameObject* target = Rect(root, "imgTarget", {0, 120}, {320, 320});
  ui->imgTarget = AddImage(target, "UI/Arrows/target_hit_1");

  result_panel::ButtonOn(root, "btnTap", {0, -170}, {620, 220}, "UI/Common/btn_blue", ui,
                         &Core::UICalibration::OnTapClick, "TAP");
  ui->txtTaps = AddText(Rect(root, "txtTaps", {0, -350}, {800, 70}), "Taps 0 / 16", 48);
  ui->txtTaps->color = kCalibrationInk;
  ui->txtResult = AddText(Rect(root, "txtResult", {0, -420}, {820, 64}), "", 40);
  ui->txtResult->color = kCalibrationInk;
  // Only this button is kept on the component; tap and cancel need just their handlers.
  ui->btnSave =
      result_panel::ButtonOn(root, "btnSave", {-200, -560}, {330, 130}, "UI/Common/btn_blue", ui,
                             &Core::UICalibration::OnSaveClick, "USE");
  result_panel::ButtonOn(root, "btnCancel", {200, -560}, {330, 130}, "UI/Common/btn_blue", ui,
                         &Core::UICalibration::OnCancelClick, "CANCEL");
  return ui;
}

}  // namespace Scenes
