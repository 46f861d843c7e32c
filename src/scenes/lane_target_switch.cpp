/*
 * Checks the up-scroll option each frame and switches the targets only when it changed; shownUp_
 * starts at -1, so the first Update always applies.
 */
#include "scenes/lane_target_switch.h"

#include "gameplay/session/game_manager.h"

namespace Scenes {

void LaneTargetSwitch::Update() {
  auto* gm = Core::GameManager::Instance();
  const int up = gm->gameSave && gm->gameSave->OptionUpsroll ? 1 : 0;
  if (up == shownUp_) return;
  shownUp_ = up;
  for (auto* go : topTargets) go->SetActive(up == 1);
  for (auto* go : bottomTargets) go->SetActive(up == 0);
}

}  // namespace Scenes
