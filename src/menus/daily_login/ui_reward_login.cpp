/*
 * Sets up the slots from the saved day and the days elapsed, and on closing refreshes the coins
 * shown by song selection. Without a save the slots stay as they were.
 */
#include "menus/daily_login/ui_reward_login.h"

#include <string>

#include "content/catalogue/config_rewards.h"
#include "menus/login_cycle/login_cycle.h"
#include "menus/lucky_draw/meta_screen.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/log.h"
#include "platform/wall_clock.h"

namespace Core {

void UIRewardLogin::OnSetUp(UIParam*) {
  const GameSave* save = meta::Save();
  if (!save) return;
  const int d = save->CurrentDayLogin;
  const int e = LoginCycle::DaysElapsed(save->CurrentDayOfWeekLogin, wallclock::Now());
  for (size_t i = 0; i < lsSlotItems.size(); ++i) {
    eng::Debug::Log(std::to_string(d) + "-" + std::to_string(e));
    const int index = static_cast<int>(i);
    // With d = 2 and e = 1, slots 0 and 1 show as claimed and the rest wait; at e = 2 slot 2
    // opens.
    if (SlotItem* slot = lsSlotItems[i].get())
      slot->OnSetup(index, ConfigDailyLogin::GetDailyLoginConfigData(index).coin, index >= d,
                    e >= d && index == d);
  }
}

void UIRewardLogin::OnCloseClick() {
  BaseUI::OnCloseClick();
  UISelectWeek::RefreshShownCoins();
  meta::CloseInterstitial();
}

}  // namespace Core
