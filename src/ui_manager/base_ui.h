#pragma once
#include <functional>

#include "platform/engine/object.h"
#include "ui_manager/ui_index.h"
#include "ui_manager/ui_param.h"

namespace Core {

/// Base of every full-screen panel. Showing activates the panel, brings it to the front and
/// runs OnSetUp(param) then OnShow(); hiding runs OnHide() and deactivates it.
class BaseUI : public eng::Component {
 public:
  UIIndex uiIndex = UIIndex::UIGameplay;
  eng::Transform* rectTrans = nullptr;

  void Awake() override;

  virtual void ShowUI(UIParam* param, const std::function<void()>& callback = {});
  virtual void OnInit() {}
  /// Reads the parameter (may be null) and refreshes the screen; runs on every showing.
  virtual void OnSetUp(UIParam* /*param*/) {}
  virtual void OnShow(UIParam* /*param*/) {}
  virtual void HideUI(const std::function<void()>& callback = {});
  virtual void OnHide() {}
  /// Default close button: click sound, then hidden through the manager.
  virtual void OnCloseClick();
  /// While true the back key does not close the panel (it is using the key itself).
  virtual bool HoldsBackKey() const { return false; }
};

/// A registered panel with no behaviour of its own (screens that are not built yet, and the
/// never-shown UIMain / UINoInternet).
class ShellUI : public BaseUI {};

}  // namespace Core
