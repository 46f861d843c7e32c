#pragma once
// The battle's stage: the background, the player, the girlfriend and the opponent, where a
// song puts them, and the poses they strike as the battle goes.
#include "gameplay/stage/character_data_binding.h"
#include "gameplay/stage/character_type.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/tween.h"

namespace eng {
class SpriteRenderer;
}

namespace Core {

class GameSave;
struct BattleScene;
struct GamePlaySongData;

class BattleStage {
 public:
  explicit BattleStage(const BattleScene& scene) : scene_(scene) {}

  /// A stage object takes a character slot for this song (its own opponent, say).
  void SetCharacter(CharacterType type, CharacterDataBinding* dataBinding);
  /// Dresses the stage for the song at (`mode`, `week`, `song`) described by `stage`: the
  /// backgrounds, the skins of `save`, the opponent and where everyone stands.
  void Setup(const GamePlaySongData& stage, int mode, int week, int song, const GameSave& save);
  /// The characters' controllers go, and with them their assets.
  void Unload();
  /// The player's or the opponent's pose (character_pose.h) for a hold of `timeLoop`
  /// seconds, then back to idle. `arrowSpeed` (world units a second) times the idle.
  void SetAnimationMain(float index, float timeLoop, float arrowSpeed);
  void SetAnimationEnemy(float index, float timeLoop, float arrowSpeed);

  CharacterDataBinding* Boy() const { return boy_.get(); }
  CharacterDataBinding* Boss() const { return boss_.get(); }
  CharacterDataBinding* Enemy() const { return enemy_.get(); }
  eng::SpriteRenderer& Background() const;

 private:
  const BattleScene& scene_;
  eng::Handle<CharacterDataBinding> boy_, girl_, boss_, enemy_;
  eng::tween::Tween mainIdle_, enemyIdle_;
  eng::Vec3 PosParentEnemy{-3, 0, 0};
  eng::Vec3 PosParentContentGame{1, 0, 0};
};

}  // namespace Core
