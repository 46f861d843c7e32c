/*
 * Runs one slot of the login row from set-up to claim. OnSetup stores the slot's coins and index
 * and picks its look; a tap then pays out from those stored values, so OnSetup has to come first.
 * The claim shows the reward popup, moves the saved day on and writes the save.
 */
#include "menus/daily_login/slot_item.h"

#include <string>

#include "menus/login_cycle/login_cycle.h"
#include "menus/lucky_draw/meta_screen.h"
#include "platform/wall_clock.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void SlotItem::Awake() {
  if (!btnClick) btnClick = GetComponent<eng::Button>();
  eng::Handle<SlotItem> self(this);
  if (btnClick)
    btnClick->onClick.AddListener([self] {
      if (self) self->OnLoginClick();
    });
  if (eng::GameObject* day = gameObject().Find("txtDay")) txtDay = day->GetComponent<eng::Text>();
}

void SlotItem::OnSetup(int index, int coin, bool getReward, bool isToday) {
  valueCoin = coin;
  indexLogin = index;
  if (txtDay) txtDay->text = "Day " + std::to_string(index + 1);
  if (txtCoin) txtCoin->text = std::to_string(coin);
  SetBackground(spriteOff);
  if (!getReward) {
    DisableSlot();
    return;
  }
  // A slot claimed earlier in this run is open again in a new cycle.
  if (goFade) goFade->SetActive(false);
  if (btnClick) {
    // DisableSlot clears interactable, so it is set again here. A waiting slot, say index 4 while
    // index 2 is due, stays unfaded but has its button switched off.
    btnClick->interactable = true;
    btnClick->setEnabled(isToday);
  }
  if (isToday) SetBackground(spriteOn);
}

void SlotItem::DisableSlot() {
  SetBackground(spriteOff);
  if (goFade) goFade->SetActive(true);
  if (btnClick) btnClick->interactable = false;
}

void SlotItem::OnLoginClick() {
  meta::PlayClick();
  DisableSlot();
  RewardParam reward;
  reward.numberCoin = valueCoin;
  UIManager::Instance()->ShowUI(UIIndex::UIReward, &reward);
  // Index 2 becomes 3, and 6 wraps to 0. From here the field names the next slot to claim, until
  // OnSetup sets it again.
  indexLogin = indexLogin + 1 > 6 ? 0 : indexLogin + 1;
  if (GameSave* save = meta::Save()) {
    save->CurrentDayLogin = indexLogin;
    // A finished cycle starts again tomorrow: one claim a day, not seven in a row.
    if (indexLogin == 0) save->CurrentDayOfWeekLogin = LoginCycle::NextCycleStart(wallclock::Now());
  }
  meta::WriteSave();
}

void SlotItem::SetBackground(const std::shared_ptr<const eng::Sprite>& sprite) {
  if (auto* background = GetComponent<eng::Image>()) background->sprite = sprite;
}

}  // namespace Core
