/*
 * Fills four character slots from the scene, dresses and places them for a song, then switches
 * their poses during play. The opponent slot shares its object with the boss or, in the first
 * week, with the girl. Setup refills the slots, so a SetCharacter made before it is lost. A pose
 * change also starts a delayed return to idle, one timer for the player and one for the opponent.
 */
#include "gameplay/session/battle_stage.h"

#include "content/catalogue/config_skin.h"
#include "content/catalogue/gameplay_records.h"
#include "content/save/game_save.h"
#include "gameplay/session/battle_scene.h"
#include "gameplay/stage/character_data_binding.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"

namespace Core {

void BattleStage::SetCharacter(CharacterType type, CharacterDataBinding* dataBinding) {
  switch (type) {
    case CharacterType::Boy:
      boy_ = dataBinding;
      break;
    case CharacterType::Girl:
      girl_ = dataBinding;
      break;
    case CharacterType::Boss:
      boss_ = dataBinding;
      break;
    case CharacterType::Enemy:
      enemy_ = dataBinding;
      break;
    default:
      break;
  }
}

eng::SpriteRenderer& BattleStage::Background() const { return *scene_.bg; }

namespace {
// Stages that put the opponent somewhere else than the usual spot: the first songs of weeks 5
// and 6 of the first mode. Week 5 also moves the whole stage, and its opponent goes to
// PosParentEnemy; week 6's has a spot of its own.
struct SpecialPlacement {
  // lastSong is inclusive and zero-based: 1 covers songs 0 and 1.
  int mode, week, lastSong;
  bool movesStage;
  bool ownEnemySpot;
  // Read only when ownEnemySpot is set.
  eng::Vec3 enemySpot;
};
constexpr SpecialPlacement kSpecialPlacements[] = {
    {0, 5, 1, true, false, {}},
    {0, 6, 1, false, true, {-2, -0.5f, 0}},
};

// Null means the usual spot: mode 0, week 5, song 1 finds the first row, while song 2 finds none.
const SpecialPlacement* FindPlacement(int mode, int week, int song) {
  for (const SpecialPlacement& p : kSpecialPlacements)
    if (p.mode == mode && p.week == week && song <= p.lastSong) return &p;
  return nullptr;
}
}  // namespace

void BattleStage::Setup(const GamePlaySongData& stage, int mode, int week, int song,
                        const GameSave& save) {
  boy_ = scene_.boyDefault;
  girl_ = scene_.girlDefault;
  boss_ = scene_.bossDefault;
  enemy_ = scene_.bossDefault;

  // Only x and y come from the song's record; z is fixed at 1.
  scene_.bg->transform().localPosition = {stage.localPositionBG.x, stage.localPositionBG.y, 1};
  scene_.bg->transform().localScale = stage.localScaleBG;
  eng::GameObject& subBg = *scene_.goSubBG;
  if (!stage.spriteSubBG.empty()) {
    subBg.SetActive(true);
    if (auto* sr = subBg.GetComponent<eng::SpriteRenderer>())
      sr->sprite = eng::Resources::Load<eng::Sprite>(stage.spriteSubBG);
    subBg.transform().localPosition = stage.localPositionSubBG;
    subBg.transform().localScale = stage.localScaleSubBG;
  } else {
    subBg.SetActive(false);
  }

  const ConfigSkinData& boySkin = ConfigSkin::GetConfigSkinDataBoy(save.CurrentIndexBoy);
  const ConfigSkinData& girlSkin = ConfigSkin::GetConfigSkinDataGirl(save.CurrentIndexGirl);

  // The slots start at the scene's characters, and a stage object that took one is still
  // there: its own binding may have gone with it.
  auto resetPositions = [this] {
    scene_.goGameplayContent->transform().setPosition({0, 0, 0});
    if (boss_) boss_->transform().localPosition = scene_.DefaultPosEnemy;
  };
  // In the first week the girl is the opponent and the boss is hidden; elsewhere the boss takes
  // that role and the girl idles beside the stage's action.
  const bool firstWeek = mode == 0 && week == 0;
  if (!firstWeek) {
    boss_->SetAnimator(stage.enemyAnimatorName, stage.isStreamAnimator);
    girl_->SetAnimator(girlSkin.skinAnimatorName, false);
    girl_->SetAnimation(0);
    enemy_ = boss_;
    enemy_->SetAnimation(0);
    enemy_->gameObject().SetActive(true);
    // Week 5 shifts the content to x = 1 and the opponent to x = -3; a song without a row puts
    // both back, undoing an earlier shift.
    if (const SpecialPlacement* place = FindPlacement(mode, week, song)) {
      if (place->movesStage)
        scene_.goGameplayContent->transform().setPosition(PosParentContentGame);
      boss_->transform().localPosition = place->ownEnemySpot ? place->enemySpot : PosParentEnemy;
    } else {
      resetPositions();
    }
  } else {
    girl_->SetAnimator(girlSkin.skinAnimatorName, false);
    enemy_ = girl_;
    enemy_->SetAnimation(0);
    boss_->gameObject().SetActive(false);
    if (song != 0) resetPositions();
  }

  enemy_->transform().localScale = stage.localScale;
  // The song's offset is added to the spot chosen above, so placement has to come first: from {-2,
  // -0.5, 0}, an offset of {0.5, 0, 0} gives {-1.5, -0.5, 0}.
  enemy_->transform().localPosition = enemy_->transform().localPosition + stage.localPositionEnemy;
  boy_->SetAnimator(boySkin.skinAnimatorName, false);
  boy_->SetAnimation(0);
}

// enemy_ is not listed because Setup makes it the same object as boss_ or girl_.
void BattleStage::Unload() {
  // A slot taken by a stage object may point at one that went with its level.
  for (const auto* slot : {&boy_, &boss_, &girl_})
    if (*slot) (*slot)->Unload();
}

namespace {
float IdleDelay(float timeLoop, float arrowSpeed) {
  const float travel = timeLoop == 0 ? 5.0f : 10.0f * timeLoop;
  return arrowSpeed > 0 ? travel / arrowSpeed : 0;
}
}  // namespace

void BattleStage::SetAnimationMain(float index, float timeLoop, float arrowSpeed) {
  if (boy_) boy_->SetAnimation(index);
  // The earlier timer has to go first, or it would cut the new pose short.
  mainIdle_.Kill();
  mainIdle_ = eng::tween::DelayedCall(IdleDelay(timeLoop, arrowSpeed), [this] {
    if (boy_) boy_->SetAnimation(0);
  });
}

void BattleStage::SetAnimationEnemy(float index, float timeLoop, float arrowSpeed) {
  // An opponent hidden in the hierarchy is not animated; the delayed call tests again, since the
  // slot or its visibility can change in the meantime.
  if (enemy_ && enemy_->gameObject().activeInHierarchy()) enemy_->SetAnimation(index);
  enemyIdle_.Kill();
  enemyIdle_ = eng::tween::DelayedCall(IdleDelay(timeLoop, arrowSpeed), [this] {
    if (enemy_ && enemy_->gameObject().activeInHierarchy()) enemy_->SetAnimation(0);
  });
}

}  // namespace Core
