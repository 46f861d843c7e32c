#pragma once
// Where the framework's dialogs are opened from: the settings dialog and the consent dialog.
#include <functional>
#include <string>

#include "framework/base_dialog.h"
#include "framework/singleton.h"

namespace Kestrune {

class SettingsDialog;

class DialogManager : public Kestrune::Singleton<DialogManager> {
 public:
  bool enableInAppReview = false;
  std::string packageName, appleAppId;
  /// The privacy-policy address the consent dialog opens (the build's setting when unset).
  std::string policyLink;

  /// The consent dialog lives with the analytics layer, which installs how to make it.
  static std::function<BaseDialog*()>& consentDialogSetup();

  SettingsDialog* GetSettingsDialog();
  BaseDialog* GetConsentDialog();
  /// Shows the settings dialog (a button's entry point).
  void OpenSettingsGame();
  /// Shows the consent dialog (a button's entry point).
  void OpenConsentFlow();

  void Awake() override;
};

}  // namespace Kestrune
