#pragma once
// The seven-day login reward. Slot CurrentDayLogin is claimable once at least that many days
// have passed since the save was created (CurrentDayOfWeekLogin); earlier slots show as
// claimed, later ones as waiting. After the seventh a new cycle starts the next day.
#include <vector>

#include "menus/daily_login/slot_item.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UIRewardLogin : public BaseUI {
 public:
  std::vector<eng::Handle<SlotItem>> lsSlotItems;  // in day order, 7 slots

  void OnSetUp(UIParam* param) override;
  void OnCloseClick() override;
};

}  // namespace Core
