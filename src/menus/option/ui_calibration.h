#pragma once
// The calibration screen, opened from Options: a steady beat with a flashing target; the
// player taps along (the tap button or any lane key) at least 16 times, and the median of the
// taps against the heard beats becomes the offset. Cancel keeps the old value.
#include <memory>

#include "menus/option/calibration.h"
#include "platform/engine/object.h"
#include "ui_manager/base_ui.h"

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Image;
class Text;
}  // namespace eng

namespace Core {

class UICalibration : public BaseUI {
 public:
  eng::Handle<eng::AudioSource> beatSource;        // plays clipBeat, looping
  std::shared_ptr<const eng::AudioClip> clipBeat;  // one click every Calibration::kBeat
  eng::Handle<eng::Image> imgTarget;               // flashes on every heard beat
  eng::Handle<eng::Text> txtTaps, txtResult;
  eng::Handle<eng::Button> btnSave;
  /// Seconds the target stays lit after a heard beat.
  static constexpr double kFlash = 0.12;

  UICalibration() { uiIndex = UIIndex::UICalibration; }
  void OnSetUp(UIParam* param) override;
  void OnHide() override;
  void Update() override;

  void OnTapClick();
  /// Stores the measured offset (once there are enough taps) and closes.
  void OnSaveClick();
  /// Closes; the offset stays as it was.
  void OnCancelClick();

  const Calibration& calibration() const { return calibration_; }

 private:
  void Refresh();
  double OutputDelay() const;
  Calibration calibration_;
};

}  // namespace Core
