/*
 * Shows the target row for the save's scroll direction, touching the objects only when the option
 * changes; no save counts as down-scroll.
 */
#include "scenes/lane_target_switch.h"

#include "gameplay/session/game_manager.h"

namespace Scenes {

void LaneTargetSwitch::Update() {
  const Core::GameSave* save = Core::GameManager::Instance()->Save();
  const int up = save && save->OptionUpsroll ? 1 : 0;
  // The initial -1 matches neither side, so the first update applies one.
  if (up == shownUp_) return;
  shownUp_ = up;
  for (auto* go : topTargets) go->SetActive(up == 1);
  for (auto* go : bottomTargets) go->SetActive(up == 0);
}

}  // namespace Scenes
