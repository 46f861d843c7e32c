/*
 * Credits coins as a side effect of being shown, so every showing with a valid RewardParam pays
 * again.
 */
#include "menus/lucky_draw/ui_reward.h"

#include <string>

#include "menus/lucky_draw/meta_screen.h"
#include "platform/engine/log.h"

namespace Core {

void UIReward::OnSetUp(UIParam* param) {
  // Gives null for a null or differently typed parameter, which the check below turns into "+0".
  auto* reward = dynamic_cast<RewardParam*>(param);
  GameSave* save = meta::Save();
  if (!reward || !save) {
    eng::Debug::LogWarning("UIReward shown without a reward: nothing credited");
    if (txtCoin) txtCoin->text = "+0";
    return;
  }
  if (txtCoin) txtCoin->text = "+" + std::to_string(reward->numberCoin);
  save->Coin += reward->numberCoin;
  meta::WriteSave();
}

}  // namespace Core
