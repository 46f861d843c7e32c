/*
 * Builds the daily reward popup: a framed root with the UIRewardLogin component, seven day slots
 * in two rows, and a close button. Each slot carries its own pictures, coin text and claimed cover
 * for the component to update.
 */
#include <string>

#include "scenes/panels/meta_panels.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

constexpr int kSlots = 7;

// Four slots on the first row, three centred under them.
eng::Vec2 SlotPosition(int i) {
  // Slots are 230 apart and 220 wide, leaving 10 between them. The first row runs from -345 to
  // 345; slots 4, 5 and 6 land at -230, 0 and 230.
  if (i < 4) return {-345.0f + 230.0f * i, 230};
  return {-230.0f + 230.0f * (i - 4), -100};
}

Core::SlotItem* BuildSlot(eng::GameObject* row, int i) {
  using namespace panel;
  eng::GameObject* go = Rect(row, "SlotItem" + std::to_string(i), SlotPosition(i), {220, 260});
  AddImage(go, "UI/DailyLogin/slot_off");
  auto* slot = go->AddComponent<Core::SlotItem>();
  slot->btnClick = go->AddComponent<eng::Button>();
  slot->spriteOn = LoadSprite("UI/DailyLogin/slot_on");
  slot->spriteOff = LoadSprite("UI/DailyLogin/slot_off");
  AddText(Rect(go, "txtDay", {0, 100}, {200, 50}), "Day " + std::to_string(i + 1), 36);
  slot->txtCoin = AddText(Rect(go, "txtCoin", {0, -95}, {200, 56}), "0", 44);
  eng::GameObject* fade = Rect(go, "goFade", {0, 0}, {220, 260});
  AddImage(fade, "UI/DailyLogin/slot_claimed");
  // The claimed cover starts hidden.
  fade->SetActive(false);
  slot->goFade = fade;
  return slot;
}

}  // namespace

Core::UIRewardLogin* BuildUIRewardLoginPanel(eng::GameObject* canvas) {
  eng::GameObject* root = meta_panel::PopupFrame(canvas, "UIRewardLogin", "DAILY REWARD");
  auto* ui = root->AddComponent<Core::UIRewardLogin>();
  ui->uiIndex = Core::UIIndex::UIRewardLogin;
  eng::GameObject* row = panel::Rect(root, "goSlots", {0, -60}, {940, 700});
  // Added in day order, so list index 0 is Day 1.
  for (int i = 0; i < kSlots; ++i) ui->lsSlotItems.emplace_back(BuildSlot(row, i));
  meta_panel::CloseButton(root, ui);
  return ui;
}

}  // namespace Scenes
