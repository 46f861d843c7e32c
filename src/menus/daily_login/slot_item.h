#pragma once
// One day of the seven-day login row. Claiming it shows the reward popup (which credits the
// coins) and moves the cycle on to the next slot.
#include <cstdint>
#include <memory>

#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace Core {

class SlotItem : public eng::Component {
 public:
  eng::Handle<eng::Text> txtDay;  // the child "txtDay"
  eng::Handle<eng::Text> txtCoin;
  eng::Handle<eng::GameObject> goFade;  // marks a claimed slot
  eng::Handle<eng::Button> btnClick;
  std::shared_ptr<const eng::Sprite> spriteOn, spriteOff;  // claimable today / otherwise
  int32_t valueCoin = 0;
  int32_t indexLogin = 0;

  /// Wires the slot's own button and finds "txtDay".
  void Awake() override;
  /// `getReward`: not yet claimed in this cycle; `isToday`: claimable now.
  void OnSetup(int index, int coin, bool getReward, bool isToday);
  /// Shows the slot as claimed, until the screen is shown again in a new cycle.
  void DisableSlot();
  void OnLoginClick();

 private:
  void SetBackground(const std::shared_ptr<const eng::Sprite>& sprite);
};

}  // namespace Core
