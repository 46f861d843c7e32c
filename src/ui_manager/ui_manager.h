#pragma once
// Owns the game scene's screen panels: registers them by UIIndex, shows and hides them, and
// keeps the list of what it has shown (lsShow) in first-shown order.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/singleton_mono.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UIManager : public Kestrune::SingletonMono<UIManager> {
 public:
  std::vector<eng::Handle<BaseUI>> lsUI;  // scene content, in scene order
  std::map<UIIndex, eng::Handle<BaseUI>> dicUI;
  std::vector<eng::Handle<BaseUI>> lsShow;

  /// Registers and hides every panel of lsUI (once), then runs the callback.
  void Init(const std::function<void()>& callback = {});
  /// Shows the panel registered under `uiIndex`; the callback runs before it joins lsShow.
  void ShowUI(UIIndex uiIndex, UIParam* param = nullptr,
              const std::function<void()>& callback = {});
  void HideUI(BaseUI* ui, const std::function<void()>& callback = {});
  void HideUI(UIIndex uiIndex, const std::function<void()>& callback = {});
  /// First panel of lsShow with that index (also one deactivated behind the manager's back).
  BaseUI* FindUIVisible(UIIndex uiIndex) const;
  BaseUI* FindUI(UIIndex uiIndex) const;
  template <class T>
  T* FindUIVisible(UIIndex uiIndex) const {
    return dynamic_cast<T*>(FindUIVisible(uiIndex));
  }
  template <class T>
  T* FindUI(UIIndex uiIndex) const {
    return dynamic_cast<T*>(FindUI(uiIndex));
  }

  /// The shown screens in lsShow order (for the driver).
  std::vector<UIIndex> ShownScreens() const;
  std::vector<std::string> ShownScreenNames() const;
  /// Shown through the manager and still active.
  bool IsShown(UIIndex uiIndex) const;
};

}  // namespace Core
