/*
 * Dresses the battle stage for one song and plays its characters' poses. SetupCharacter puts the
 * bindings back to their defaults, looks up the song's stage record and applies its pictures,
 * skins and positions before the loading screen is hidden and the fade-out starts. On the way
 * enemyDatabinding becomes an alias of the boss's or the girl's binding, which is why
 * UnloadCharacter has no separate step for it. SetAnimationMain and SetAnimationEnemy play a pose
 * and schedule the return to animation 0 after IdleDelay.
 */
#include <string>

#include "gameplay/arrows/combo_correct.h"
#include "gameplay/session/battle_pictures.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"

namespace Core {

// A binding registered here lasts until the next SetupCharacter, which overwrites all four with
// the defaults. Other types are ignored.
void GameManager::SetCharacter(CharacterType type, CharacterDataBinding* dataBinding) {
  switch (type) {
    case CharacterType::Boy:
      boyDatabiding = dataBinding;
      break;
    case CharacterType::Girl:
      girlDatabinding = dataBinding;
      break;
    case CharacterType::Boss:
      bossDatabinding = dataBinding;
      break;
    case CharacterType::Enemy:
      enemyDatabinding = dataBinding;
      break;
    default:
      break;
  }
}

namespace {
// Stages that put the opponent somewhere else than the usual spot: the first songs of weeks 5
// and 6 of the first mode. Week 5 also moves the whole stage, and its opponent goes to
// PosParentEnemy; week 6's has a spot of its own.
struct SpecialPlacement {
  int mode, week, lastSong;
  bool movesStage;
  bool ownEnemySpot;
  eng::Vec3 enemySpot;
};
constexpr SpecialPlacement kSpecialPlacements[] = {
    {0, 5, 1, true, false, {}},
    {0, 6, 1, false, true, {-2, -0.5f, 0}},
};

// lastSong is inclusive and songs count from 0: in mode 0, week 5, songs 0 and 1 match the first
// row, while song 2 gets null and so the usual positions.
const SpecialPlacement* FindPlacement(int mode, int week, int song) {
  for (const SpecialPlacement& p : kSpecialPlacements)
    if (p.mode == mode && p.week == week && song <= p.lastSong) return &p;
  return nullptr;
}
}  // namespace

void GameManager::SetupCharacter(int songIndex, int modIndex, int weekIndex) {
  boyDatabiding = boyDefault;
  girlDatabinding = girlDefault;
  bossDatabinding = bossDefault;
  enemyDatabinding = bossDefault;

  const GamePlaySongData* stage = ConfigGameplay::ConfigSongData(modIndex, weekIndex, songIndex);
  // Without a stage record the bindings stay at their defaults and no later step runs, StartAddon
  // and the fade-out included.
  if (!stage) return;
  if (uiGameplay)
    uiGameplay->SetSpriteIconEnemy(eng::Resources::Load<eng::Sprite>(stage->spriteIcon),
                                   eng::Resources::Load<eng::Sprite>(stage->spriteIconLose));

  if (bg) {
    // Only x and y come from the record; z is fixed at 1.
    bg->transform().localPosition = {stage->localPositionBG.x, stage->localPositionBG.y, 1};
    bg->transform().localScale = stage->localScaleBG;
  }
  if (goSubBG) {
    if (!stage->spriteSubBG.empty()) {
      goSubBG->SetActive(true);
      if (auto* sr = goSubBG->GetComponent<eng::SpriteRenderer>())
        sr->sprite = eng::Resources::Load<eng::Sprite>(stage->spriteSubBG);
      goSubBG->transform().localPosition = stage->localPositionSubBG;
      goSubBG->transform().localScale = stage->localScaleSubBG;
    } else {
      // Otherwise the sub-background of an earlier stage would stay on screen.
      goSubBG->SetActive(false);
    }
  }

  const ConfigSkinData* boySkin = &ConfigSkin::GetConfigSkinDataBoy(gameSave->CurrentIndexBoy);
  const ConfigSkinData* girlSkin = &ConfigSkin::GetConfigSkinDataGirl(gameSave->CurrentIndexGirl);

  auto resetPositions = [this] {
    if (goGameplayContent) goGameplayContent->transform().setPosition({0, 0, 0});
    // An absolute position, so in later weeks the stage's offset is added to DefaultPosEnemy and
    // does not pile up from song to song.
    if (bossDatabinding) bossDatabinding->transform().localPosition = DefaultPosEnemy;
  };
  const bool firstWeek = modIndex == 0 && weekIndex == 0;
  if (!firstWeek) {
    if (bossDatabinding)
      bossDatabinding->SetAnimator(stage->enemyAnimatorName, stage->isStreamAnimator);
    if (girlDatabinding && girlSkin) {
      girlDatabinding->SetAnimator(girlSkin->skinAnimatorName, false);
      girlDatabinding->SetAnimation(0);
    }
    enemyDatabinding = bossDatabinding;
    if (enemyDatabinding) {
      enemyDatabinding->SetAnimation(0);
      // The first week switches the boss object off, so a later stage has to switch it on again.
      enemyDatabinding->gameObject().SetActive(true);
    }
    if (const SpecialPlacement* place = FindPlacement(modIndex, weekIndex, songIndex)) {
      if (place->movesStage && goGameplayContent)
        goGameplayContent->transform().setPosition(PosParentContentGame);
      if (bossDatabinding)
        bossDatabinding->transform().localPosition =
            place->ownEnemySpot ? place->enemySpot : PosParentEnemy;
    } else {
      resetPositions();
    }
  } else {
    if (girlDatabinding && girlSkin)
      girlDatabinding->SetAnimator(girlSkin->skinAnimatorName, false);
    // In the first week the girl is the opponent: she takes the enemy's poses, scale and offset,
    // and the boss is hidden.
    enemyDatabinding = girlDatabinding;
    if (enemyDatabinding) enemyDatabinding->SetAnimation(0);
    if (bossDatabinding) bossDatabinding->gameObject().SetActive(false);
    if (songIndex != 0) resetPositions();
  }

  if (enemyDatabinding) {
    enemyDatabinding->transform().localScale = stage->localScale;
    // The stage's offset is relative: with the boss placed at (-2, -0.5, 0), an offset of (1, 0,
    // 0) puts it at (-1, -0.5, 0).
    enemyDatabinding->transform().localPosition =
        enemyDatabinding->transform().localPosition + stage->localPositionEnemy;
  }
  if (boyDatabiding && boySkin) {
    boyDatabiding->SetAnimator(boySkin->skinAnimatorName, false);
    boyDatabiding->SetAnimation(0);
  }

  if (comboCorrect) comboCorrect->gameObject().SetActive(false);
  StartAddon();
  // Streamed backgrounds and opponents arrive only now; their pictures decode during the countdown.
  PrepareBattlePictures(*this);
  UIManager::Instance()->HideUI(UIIndex::UILoading);
  DoFadeOut();
}

void GameManager::UnloadCharacter() {
  if (boyDatabiding) boyDatabiding->Unload();
  if (bossDatabinding) bossDatabinding->Unload();
  if (girlDatabinding) girlDatabinding->Unload();
  ClearPool();
}

// The delay is the time an arrow needs to cover 10 units per unit of timeLoop, or 5 units when
// timeLoop is 0. With a distance of 10 and a move time of 2 the speed is 5, so timeLoop 0 gives 1
// second and timeLoop 1 gives 2. Without a positive speed the delay is 0.
float GameManager::IdleDelay(float timeLoop) const {
  const float travel = timeLoop == 0 ? 5.0f : 10.0f * timeLoop;
  const float speed = timeMoveArrow > 0 ? distanceMoveArrow / timeMoveArrow : 0;
  return speed > 0 ? travel / speed : 0;
}

void GameManager::SetAnimationMain(float index, float timeLoop) {
  if (boyDatabiding) boyDatabiding->SetAnimation(index);
  // A return to idle still pending from the previous pose would cut the new one short.
  mainIdle_.Kill();
  mainIdle_ = eng::tween::DelayedCall(IdleDelay(timeLoop), [this] {
    if (boyDatabiding) boyDatabiding->SetAnimation(0);
  });
}

void GameManager::SetAnimationEnemy(float index, float timeLoop) {
  if (enemyDatabinding && enemyDatabinding->gameObject().activeInHierarchy())
    enemyDatabinding->SetAnimation(index);
  enemyIdle_.Kill();
  enemyIdle_ = eng::tween::DelayedCall(IdleDelay(timeLoop), [this] {
    // Checked again when the delay ends: by then the opponent may be hidden or its binding
    // replaced.
    if (enemyDatabinding && enemyDatabinding->gameObject().activeInHierarchy())
      enemyDatabinding->SetAnimation(0);
  });
}

}  // namespace Core
