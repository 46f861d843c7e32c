#pragma once
// The gameplay tree of the catalogue: stage, opponent, icons, price and add-ons per song.
// Sprite and animation-controller fields hold packaged-resource paths (empty when absent);
// load them with eng::Resources::Load<eng::Sprite> / <eng::AnimatorController>.
#include <cstdint>
#include <string>
#include <vector>

#include "content/catalogue/addon_data.h"
#include "platform/engine/math.h"

namespace Core {

/// Presentation of one song.
struct GamePlaySongData {
  std::string nameSong;
  std::string spriteBG;  // carried, not read
  std::string spriteBgPath;
  std::string spriteSubBG;    // empty: the second background layer is hidden
  std::string enemyAnimator;  // carried, not read
  std::string enemyAnimatorName;
  bool isStreamBackground = false;
  bool isStreamAnimator = false;
  std::string spriteIcon;
  std::string spriteIconLose;
  std::string spriteCharacter;  // carried, not read
  std::string characterPath;
  int32_t price = 0;
  eng::Vec3 localPositionEnemy{0, 0, 0};
  eng::Vec3 localScale{1, 1, 1};
  eng::Vec3 localPositionBG{0, 0, 0};
  eng::Vec3 localScaleBG{1, 1, 1};
  eng::Vec3 localPositionSubBG{0, 0, 0};
  eng::Vec3 localScaleSubBG{1, 1, 1};
  AddonList addonData;
};

struct GameplayWeekData {
  std::string nameWeek;
  std::vector<GamePlaySongData> gamePlaySongDatas;
};

struct GameplayModData {
  std::string nameMod;
  std::vector<GameplayWeekData> gameplayWeekDatas;
};

}  // namespace Core
