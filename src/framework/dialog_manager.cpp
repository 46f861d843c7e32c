/*
 * Hands out the settings and consent dialogs and shows them on request. The consent dialog comes
 * from a per-run callback, so opening it does nothing until one is installed.
 */
#include "framework/dialog_manager.h"

#include "framework/build_settings.h"
#include "framework/run_state.h"
#include "framework/settings_dialog.h"

namespace Kestrune {

namespace {
struct ConsentSetupSlot : eng::RuntimeService {
  std::function<BaseDialog*()> setup;
};
}  // namespace

std::function<BaseDialog*()>& DialogManager::consentDialogSetup() {
  return detail::RunState<ConsentSetupSlot>().setup;
}

void DialogManager::Awake() {
  Singleton<DialogManager>::Awake();
  // Runs after the singleton's own Awake; a link that is already set wins over the build setting.
  if (policyLink.empty()) policyLink = BuildSettings::Get(BuildSettings::kPrivacyPolicyLink);
}

SettingsDialog* DialogManager::GetSettingsDialog() { return SettingsDialog::Setup(); }

BaseDialog* DialogManager::GetConsentDialog() {
  auto& setup = consentDialogSetup();
  return setup ? setup() : nullptr;
}

void DialogManager::OpenSettingsGame() {
  if (auto* dialog = GetSettingsDialog()) dialog->Show();
}

void DialogManager::OpenConsentFlow() {
  if (auto* dialog = GetConsentDialog()) dialog->Show();
}

}  // namespace Kestrune
