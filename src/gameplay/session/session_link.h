#pragma once
// Connects the battle's screens, audio and stage to this run's session controller.
#include "gameplay/link/battle_link.h"

namespace Core {

/// Forwards every BattleLink call to GameManager::Instance(); installed by GameManager.
class SessionLink final : public BattleLink {
 public:
  void SetGameState(GameState state) override;
  void OnButtonClickDown(int lane, double realTime) override;
  void OnButtonClickUp(int lane, double realTime) override;
  bool CheckPress(int lane) const override;
  void ShowGameLose() override;
  void OnSetupGameplayUI(float timerSong) override;
  void DisableGameContent() override;
  void HideFade() override;
  void LeaveLoading() override;
  void AbandonSetup(const std::string& reason) override;
  bool OptionUpsroll() const override;
  void SetFirstOpen() override;
  void AddEventTime(float time, std::function<void()> action) override;
  void AddToAction(const std::string& key, std::function<void()> action) override;
  void SetCharacter(CharacterType type, CharacterDataBinding* binding) override;
  GameSave* Save() const override;
  void OnSetup(int indexSongOfWeek, int indexMod, int indexWeek, Difficult difficult) override;
  void RestartGame() override;
  void GotoHome() override;
  void ResumeGame() override;
  void UnloadCharacter() override;

  /// The link of the current run.
  static SessionLink& Current();
};

}  // namespace Core
