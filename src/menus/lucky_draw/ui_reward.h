#pragma once
// The reward popup shared by the lucky draw and the daily login. Showing it is what credits
// the coins: they are added and the save is written at once. Closing only hides it.
#include "platform/engine/ui.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UIReward : public BaseUI {
 public:
  eng::Handle<eng::Text> txtCoin;

  /// Shows "+<numberCoin>", adds the coins and writes the save. Anything but a RewardParam
  /// credits nothing.
  void OnSetUp(UIParam* param) override;
};

}  // namespace Core
