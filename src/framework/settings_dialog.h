#pragma once
// Sound and vibration switches, kept in "SOUND_ON" and "VIBRATION_ON" (1 on, 0 off; missing
// reads as on). Sound is the engine's global volume, vibration the haptics library's switch.
#include "framework/base_dialog.h"

namespace Kestrune {

class SettingsDialog : public BaseDialog {
 public:
  static constexpr const char* kSoundOn = "SOUND_ON";
  static constexpr const char* kVibrationOn = "VIBRATION_ON";

  eng::Handle<eng::Toggle> soundToggle, vibrationToggle;
  eng::Handle<eng::GameObject> soundToggleOffGraphic, soundToggleOnGraphic;
  eng::Handle<eng::GameObject> vibrationToggleOffGraphic, vibrationToggleOnGraphic;

  /// The one dialog of the current scene, made from "UI/SettingDialog" on first use; null
  /// (with an error) when the resource is missing.
  static SettingsDialog* Setup();
  static bool SoundOn();
  static bool VibrationOn();
  /// Applies the stored switches without the dialog: a run starts as the player left it.
  static void ApplyStored();

  /// Stores and saves the switch, shows its graphic and applies it.
  void SetSoundToggle(bool on);
  void SetVibrationToggle(bool on);

  void Start() override;

 protected:
  void OnStart() override;
};

}  // namespace Kestrune
