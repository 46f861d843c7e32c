#include <algorithm>

#include "content/catalogue/mod_records.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/analytics.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/haptics.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void GameManager::CheckSongTimer() {
  // The timer counts the song's own seconds: faster than real time at a faster rate.
  SetTimerSong(timerSong_ - eng::Time::deltaTime() * static_cast<float>(rate_.Factor()));
  if (timerSong_ > 0) return;
  scene_.uiGameplay->UpdateTimerText(0);
  if (score_.IsWinning()) {
    ShowGameWin();
  } else {
    scene_.goGameplayContent->SetActive(false);
    ShowGameLose();
  }
  const std::string song = song_.configSongData ? song_.configSongData->nameSong : std::string();
  eng::Debug::LogError("rate: " + song + " " +
                       (gameSave_ && gameSave_->ShowRating ? "True" : "False"));
  if (song == nameSongRating && gameSave_ && gameSave_->ShowRating) {
    gameSave_->ShowRating = false;
    UIManager::Instance()->ShowUI(UIIndex::UIRate);
  }
}

void GameManager::ShowGameWin() {
  haptics::Cancel();
  // Coins, and the score the save keeps, only for a song played at its speed or faster (and
  // never for a watched replay).
  const bool earns = rate_.percent >= 100 && !watching_;
  // The card shows the song's best: a lower win goes to the results only.
  if (gameSave_ && !song_.imported && earns) {
    int& stored = gameSave_->ModeSaves[song_.indexMod]
                      .weekSaves[song_.indexWeek]
                      .songSaves[song_.indexSongOfWeek]
                      .score;
    stored = std::max(stored, score_.Score());
  }
  gameState_ = GameState::EndGame;
  WinParam param;
  // Imported songs are free and earn nothing: a chart of one note would be a coin mine.
  param.valueCoinReward =
      song_.imported || !earns
          ? 0
          : scene_.difficultSettingItems[static_cast<int>(song_.difficult)].valueReward;
  param.summary = BuildSummary();
  if (!watching_) KeepBest(param.summary, true);
  KeepReplay(true, param.summary.isNewBest);
  UIManager::Instance()->ShowUI(UIIndex::UIWin, &param);
  analytics::LogEvent("level_engage", {{"Level", AnalyticsLevel()}, {"Result", "Win"}});
  SetTotalWin(TotalWin() + 1);
  analytics::LogEvent("level_engage", {{"level_engage_passed", int64_t{TotalWin()}}});
}

void GameManager::ShowGameLose() {
  // Clearing the arrows below can count misses that push a full bar again; one loss only.
  if (gameState_ == GameState::EndGame || losing_) return;
  losing_ = true;
  haptics::Cancel();
  SoundManager::Instance()->StopSoundBGM();
  spawner_.ClearAllArrow();
  UIManager::Instance()->HideUI(UIIndex::UIGameplay);
  gameState_ = GameState::EndGame;
  losing_ = false;
  LoseParam param;
  param.isShowSkipBtn = false;
  param.summary = BuildSummary();
  if (!watching_) KeepBest(param.summary, false);
  KeepReplay(false, false);
  UIManager::Instance()->ShowUI(UIIndex::UILose, &param);
  analytics::LogEvent("level_engage", {{"Level", AnalyticsLevel()}, {"Result", "Lose"}});
}

void GameManager::RestartGame() {
  eng::Time::setTimeScale(1);
  haptics::Cancel();
  gameState_ = GameState::EndGame;
  // The old arrows go before the new session starts, and unjudged: a miss counted now would
  // land on the new battle, and on a nearly full bar open the loss screen over it.
  judge_.DropAll();
  spawner_.ClearAllArrow();
  const BattleSong again = song_;
  if (again.imported)
    OnSetupImported(again.imported->chart.key);
  else
    OnSetup(again.indexSongOfWeek, again.indexMod, again.indexWeek, again.difficult);
  SoundManager::Instance()->StopSoundBGM();
}

void GameManager::GotoHome() {
  StopLoop();
  UnloadCharacter();
  eng::Time::setTimeScale(1);
  haptics::Cancel();
  gameState_ = GameState::EndGame;
  UIManager::Instance()->HideUI(UIIndex::UIGameplay);
  SoundManager::Instance()->StopSoundBGM();
  DisableGameContent();
  spawner_.ClearAllArrow();
}

void GameManager::ResumeGame() {
  eng::Time::setTimeScale(1);
  gameState_ = GameState::Playing;
  SoundManager::Instance()->ResumeSoundBGM();
}

}  // namespace Core
