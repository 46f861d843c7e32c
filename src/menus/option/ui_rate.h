#pragma once
// The rating popup: sends the player to the game's store page and stops further prompts.
#include <string>

#include "ui_manager/base_ui.h"

namespace Core {

class UIRate : public BaseUI {
 public:
  /// The game's page in the platform's app store (set by the scene from the build's setting).
  std::string linkApp;

  UIRate() { uiIndex = UIIndex::UIRate; }
  /// Clears both rating prompts and opens the store page; the popup stays open.
  void OnRateClick();
  /// An interstitial once `isFirstOpen` is set, then the default close.
  void OnCloseClick() override;
};

}  // namespace Core
