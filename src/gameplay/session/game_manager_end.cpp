#include <algorithm>

#include "gameplay/session/game_manager.h"
#include "platform/analytics.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/haptics.h"

namespace Core {

void GameManager::CheckSongTimer() {
  SetTimerSong(timerSong_ - eng::Time::deltaTime());
  if (timerSong_ > 0) return;
  if (uiGameplay) uiGameplay->UpdateTimerText(0);
  if (score_.IsWinning()) {
    ShowGameWin();
  } else {
    if (goGameplayContent) goGameplayContent->SetActive(false);
    ShowGameLose();
  }
  const std::string song = configSongData ? configSongData->nameSong : std::string();
  eng::Debug::LogError("rate: " + song + " " +
                       (gameSave && gameSave->ShowRating ? "True" : "False"));
  if (song == nameSongRating && gameSave && gameSave->ShowRating) {
    gameSave->ShowRating = false;
    UIManager::Instance()->ShowUI(UIIndex::UIRate);
  }
}

void GameManager::ShowGameWin() {
  haptics::Cancel();
  // The card shows the song's best: a lower win goes to the results only.
  if (gameSave) {
    int& stored =
        gameSave->ModeSaves[indexMod].weekSaves[indexWeek].songSaves[indexSongOfWeek].score;
    stored = std::max(stored, score_.Score());
  }
  gameState = GameState::EndGame;
  WinParam param;
  param.valueCoinReward = difficultSettingItems[static_cast<int>(difficult)].valueReward;
  param.summary = BuildSummary();
  KeepBest(param.summary, true);
  UIManager::Instance()->ShowUI(UIIndex::UIWin, &param);
  analytics::LogEvent("level_engage", {{"Level", currentLevelName}, {"Result", "Win"}});
  SetTotalWin(TotalWin() + 1);
  analytics::LogEvent("level_engage", {{"level_engage_passed", int64_t{TotalWin()}}});
}

void GameManager::ShowGameLose() {
  // Clearing the arrows below can count misses that push a full bar again; one loss only.
  if (gameState == GameState::EndGame || losing_) return;
  losing_ = true;
  haptics::Cancel();
  SoundManager::Instance()->StopSoundBGM();
  ClearAllArrow();
  UIManager::Instance()->HideUI(UIIndex::UIGameplay);
  gameState = GameState::EndGame;
  losing_ = false;
  LoseParam param;
  param.isShowSkipBtn = false;
  param.summary = BuildSummary();
  KeepBest(param.summary, false);
  UIManager::Instance()->ShowUI(UIIndex::UILose, &param);
  analytics::LogEvent("level_engage", {{"Level", currentLevelName}, {"Result", "Lose"}});
}

void GameManager::RestartGame() {
  eng::Time::setTimeScale(1);
  haptics::Cancel();
  gameState = GameState::EndGame;
  // The old arrows go before the new session starts, and unjudged: a miss counted now would
  // land on the new battle, and on a nearly full bar open the loss screen over it.
  judge_.DropAll();
  ClearAllArrow();
  OnSetup(indexSongOfWeek, indexMod, indexWeek, difficult);
  SoundManager::Instance()->StopSoundBGM();
}

void GameManager::GotoHome() {
  UnloadCharacter();
  eng::Time::setTimeScale(1);
  haptics::Cancel();
  gameState = GameState::EndGame;
  UIManager::Instance()->HideUI(UIIndex::UIGameplay);
  SoundManager::Instance()->StopSoundBGM();
  if (goGameplayContent) goGameplayContent->SetActive(false);
  ClearAllArrow();
}

void GameManager::ResumeGame() {
  eng::Time::setTimeScale(1);
  gameState = GameState::Playing;
  SoundManager::Instance()->ResumeSoundBGM();
}

void GameManager::DisableGameContent() {
  if (goGameplayContent) goGameplayContent->SetActive(false);
}

}  // namespace Core
