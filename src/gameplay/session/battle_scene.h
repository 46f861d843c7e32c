#pragma once
// The scene objects a battle plays on, handed to the session once by the scene's builder. The
// session checks them when they arrive and after that uses them without asking again.
#include <memory>
#include <string>
#include <vector>

#include "gameplay/chart/chart_records.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace eng {
class GameObject;
class Image;
class Prefab;
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace Core {

class CharacterDataBinding;
class ComboCorrect;
class UIGameplay;

struct BattleScene {
  eng::Handle<UIGameplay> uiGameplay;
  eng::Handle<eng::GameObject> goGameplayContent;  // the stage, shown only in a battle
  eng::Handle<eng::Image> imgFade;
  eng::Handle<eng::SpriteRenderer> bg;
  eng::Handle<eng::GameObject> goSubBG;
  eng::Handle<CharacterDataBinding> boyDefault, girlDefault, bossDefault;
  eng::Vec3 DefaultPosEnemy{-2, 0, 0};
  /// Parents of the arrows of each lane, the player's and the opponent's.
  std::vector<eng::Transform*> lsContainSpawnArrows, lsContainSpawnEnemyArrows;
  std::vector<std::shared_ptr<const eng::Prefab>> lsArrowTemplates;  // one per lane
  eng::Handle<ComboCorrect> comboCorrect;
  std::shared_ptr<const eng::Prefab> comboPrefab;           // copies of the combo popup
  std::vector<DifficultSettingItem> difficultSettingItems;  // easy, normal, hard

  /// What is missing, as a list of names; empty when a battle can be played on it.
  std::vector<std::string> Missing() const;
};

}  // namespace Core
