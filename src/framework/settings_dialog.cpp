/*
 * Keeps the sound and vibration switches in the player preferences and carries them over to the
 * audio volume and the haptics library. Setup hands out one dialog per run, building it when none
 * is alive. Start connects the toggles to the setters, and OnStart brings toggles, graphics and
 * devices in line with the stored values. Both setters store, save, redraw and apply, while
 * ApplyStored only reads and applies.
 */
#include "framework/settings_dialog.h"

#include <cstdio>

#include "framework/run_state.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources.h"
#include "platform/haptics.h"

namespace Kestrune {

namespace {
// The handle reads as empty once its object is destroyed, so the next Setup builds a new dialog.
struct SettingsDialogInstance : eng::RuntimeService {
  eng::Handle<eng::GameObject> instance;
};

// Shows one graphic of the pair and hides the other; either may be unset.
void ShowPair(const eng::Handle<eng::GameObject>& off, const eng::Handle<eng::GameObject>& on,
              bool value) {
  if (off) off->SetActive(!value);
  if (on) on->SetActive(value);
}
}  // namespace

SettingsDialog* SettingsDialog::Setup() {
  auto& slot = detail::RunState<SettingsDialogInstance>().instance;
  if (!slot) {
    auto prefab = eng::Resources::Load<eng::Prefab>(DialogResourcePaths::SETTING_DIALOG);
    if (!prefab) {
      // Formatted, not concatenated: GCC 12 warns falsely on a string + a known literal here.
      char message[160];
      std::snprintf(message, sizeof message, "Missing dialog resource: %s",
                    DialogResourcePaths::SETTING_DIALOG);
      eng::Debug::LogError(message);
      return nullptr;
    }
    slot = eng::Instantiate(*prefab);
  }
  return slot ? slot->GetComponent<SettingsDialog>() : nullptr;
}

// Only a stored 1 counts as on: a missing key takes the default 1, while 0 or 2 reads as off.
bool SettingsDialog::SoundOn() { return eng::PlayerPrefs::GetInt(kSoundOn, 1) == 1; }
bool SettingsDialog::VibrationOn() { return eng::PlayerPrefs::GetInt(kVibrationOn, 1) == 1; }

void SettingsDialog::ApplyStored() {
  eng::AudioListener::setVolume(SoundOn() ? 1 : 0);
  haptics::SetEnabled(VibrationOn());
}

void SettingsDialog::Start() {
  // The listeners hold a handle, not a bare pointer, so a toggle that fires after the dialog is
  // gone does nothing.
  eng::Handle<SettingsDialog> self(this);
  if (soundToggle)
    soundToggle->onValueChanged.AddListener([self](bool v) {
      if (self) self->SetSoundToggle(v);
    });
  if (vibrationToggle)
    vibrationToggle->onValueChanged.AddListener([self](bool v) {
      if (self) self->SetVibrationToggle(v);
    });
}

void SettingsDialog::OnStart() {
  BaseDialog::OnStart();
  const bool sound = SoundOn(), vibration = VibrationOn();
  // The toggles follow the stored switches too, so the first tap always flips what is shown.
  if (soundToggle) soundToggle->SetIsOnWithoutNotify(sound);
  if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(vibration);
  // The silent updates above raise no event, so the setters are called directly to match graphics,
  // volume and haptics to the switches.
  SetSoundToggle(sound);
  SetVibrationToggle(vibration);
}

void SettingsDialog::SetSoundToggle(bool on) {
  eng::PlayerPrefs::SetInt(kSoundOn, on ? 1 : 0);
  eng::PlayerPrefs::Save();
  ShowPair(soundToggleOffGraphic, soundToggleOnGraphic, on);
  eng::AudioListener::setVolume(on ? 1 : 0);
}

void SettingsDialog::SetVibrationToggle(bool on) {
  eng::PlayerPrefs::SetInt(kVibrationOn, on ? 1 : 0);
  eng::PlayerPrefs::Save();
  ShowPair(vibrationToggleOffGraphic, vibrationToggleOnGraphic, on);
  haptics::SetEnabled(on);
}

}  // namespace Kestrune
