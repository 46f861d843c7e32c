/*
 * Tests the wired scene piece by piece and gathers a readable name for what is absent, so an empty
 * list means complete. GameManager reports those names and begins no battle unless the list is
 * empty, which lets BattleStage dereference the scene's handles without testing them.
 */
#include "gameplay/session/battle_scene.h"

#include "gameplay/arrows/combo_correct.h"
#include "gameplay/stage/character_data_binding.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace Core {

std::vector<std::string> BattleScene::Missing() const {
  std::vector<std::string> missing;
  const auto need = [&missing](bool present, const char* what) {
    if (!present) missing.emplace_back(what);
  };
  // The size is tested before the entries, so three valid parents fail just as four with a null
  // among them do.
  const auto all = [](const std::vector<eng::Transform*>& list) {
    if (list.size() != 4) return false;
    for (const eng::Transform* t : list)
      if (!t) return false;
    return true;
  };
  need(static_cast<bool>(uiGameplay), "gameplay screen (uiGameplay)");
  need(static_cast<bool>(goGameplayContent), "gameplay content (goGameplayContent)");
  need(static_cast<bool>(imgFade), "fade image (imgFade)");
  need(static_cast<bool>(bg), "background (bg)");
  need(static_cast<bool>(goSubBG), "second background (goSubBG)");
  need(boyDefault && girlDefault && bossDefault, "default characters");
  need(all(lsContainSpawnArrows) && all(lsContainSpawnEnemyArrows),
       "lane parents for both sides (lsContainSpawnArrows, lsContainSpawnEnemyArrows)");
  // Same rule as for the lane parents: exactly four, none null.
  bool templates = lsArrowTemplates.size() == 4;
  for (const auto& t : lsArrowTemplates) templates = templates && t;
  need(templates, "arrow template per lane (lsArrowTemplates)");
  need(comboCorrect && comboPrefab, "combo popup (comboCorrect, comboPrefab)");
  need(difficultSettingItems.size() == 3, "setting per difficulty (difficultSettingItems)");
  return missing;
}

}  // namespace Core
