#pragma once
// Overlay dialogs made on demand from packaged resources and layered above everything shown
// before them, with a pop-in and open/close callbacks.
#include <functional>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace Kestrune {

/// Packaged-resource paths of the framework's dialogs.
struct DialogResourcePaths {
  static constexpr const char* SETTING_DIALOG = "UI/SettingDialog";
  static constexpr const char* CONSENT_DIALOG = "UI/ConsentDialog";
};

class BaseDialog : public eng::Component {
 public:
  /// Every stacking dialog, pushed each time it is enabled; only read to find the highest
  /// layer in use (entries are never popped).
  static std::vector<eng::Handle<BaseDialog>>& StackBox();

  std::function<void()> OnCloseBox;
  /// The panel that pops in (may be empty).
  eng::Handle<eng::GameObject> mainPanel;
  bool isAnim = true;
  std::function<void()> OnAppearDone;
  /// One-shot: run the next time the dialog is disabled.
  std::function<void()> actionCloseBase;
  bool isStack = true;
  eng::Handle<eng::Canvas> canvas;

  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
  /// For derived dialogs: OnCloseBox, then the dialog's object goes.
  void DestroyBox();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// Moves the dialog's canvas above every dialog that is up.
  virtual void OnStart();
  /// Scales the main panel from 0 to 1 over half a second of real time, overshooting a little.
  virtual void DoAppear();
  virtual void ActionDoOff() {}
};

}  // namespace Kestrune
