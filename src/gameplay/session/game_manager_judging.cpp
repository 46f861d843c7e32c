/*
 * Turns lane input into pressed states on the target arrows, and turns hits and misses into score,
 * streaks, health and records for the summary. AddScore and SubScore move the health bar in
 * opposite directions, while OnArrowHit only records and shows the timing error.
 */
#include <algorithm>

#include "gameplay/arrows/combo_correct.h"
#include "gameplay/arrows/target_arrow.h"
#include "gameplay/session/game_manager.h"
#include "platform/pool.h"

namespace Core {

// While paused the arrows stand still and the player cannot see the lanes under the pause
// screen: a key or touch then is neither a hit nor a miss.
void GameManager::OnButtonClickDown(int indexArrow) {
  if (gameState == GameState::PauseGame) return;
  lsTargetArrowofGames[indexArrow]->SetIsPress(true);
}

void GameManager::OnButtonClickUp(int index) {
  if (gameState == GameState::PauseGame) return;
  lsTargetArrowofGames[index]->SetIsPress(false);
}

// The lane list is filled by OnSetupGameplayUI; before that, and for an index outside it, the
// answer is not pressed.
bool GameManager::CheckPress(int index) const {
  if (index < 0 || index >= static_cast<int>(lsTargetArrowofGames.size())) return false;
  return lsTargetArrowofGames[index]->IsPress();
}

void GameManager::AddScore() {
  ++countCorrectCombo;
  if (comboPrefab && comboCorrect) {
    eng::GameObject* copy =
        eng::ObjectPool::Spawn(*comboPrefab, comboCorrect->gameObject().parent());
    // The pooled copy takes its place and size from the scene's own popup, which serves as the
    // model.
    copy->transform().localPosition = comboCorrect->transform().localPosition;
    copy->transform().localScale = comboCorrect->transform().localScale;
    copy->SetActive(true);
    copy->GetComponent<ComboCorrect>()->SetComboText(countCorrectCombo);
  }
  // The streak grows before the comparison: 4 with a best of 4 makes both 5, and the first hit
  // after a miss gives 1 and leaves the best at 5.
  maxComboStreak = std::max(maxComboStreak, ++comboStreak);
  SetScore(score_ + ValueScoreIncrease);
  if (uiGameplay) uiGameplay->SetSliderHP(deltaMoveSliderWhenCorrect);
}

void GameManager::SubScore() {
  comboStreak = 0;
  // Only misses during play get a time; the miss count and the health bar change in every state.
  if (gameState == GameState::Playing) lsMissTimes.push_back(MusicPosition());
  SetMiss(miss_ + 1);
  if (uiGameplay) uiGameplay->SetSliderHP(-deltaMoveSliderWhenFail);
}

void GameManager::OnArrowHit(int lane, float error) {
  if (gameState == GameState::Playing) lsHitRecords.push_back({MusicPosition(), error});
  if (uiGameplay) uiGameplay->ShowHitError(lane, error);
}

}  // namespace Core
