#pragma once
// Connects the battle's screens, audio and stage to this run's session controller.
#include "gameplay/link/battle_link.h"

namespace Core {

/// Forwards every BattleLink call to GameManager::Instance(); installed by GameManager.
class SessionLink final : public BattleLink {
 public:
  // The gameplay screen's.
  void SetGameState(GameState state) override;
  void OnButtonClickDown(int lane, double realTime) override;
  void OnButtonClickUp(int lane, double realTime) override;
  bool CheckPress(int lane) const override;
  bool OptionUpsroll() const override;
  void SetFirstOpen() override;
  // The music player's.
  void GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong) override;
  void OnSetupGameplayUI(float timerSong) override;
  void AbandonSetup(const std::string& reason) override;
  void SongFilesUnreadable(const std::string& reason) override;
  // The stage objects'.
  void AddEventTime(float time, std::function<void()> action) override;
  void AddToAction(const std::string& key, std::function<void()> action) override;
  void SetCharacter(CharacterType type, CharacterDataBinding* binding) override;
  std::shared_ptr<const eng::AnimatorController> LoadAnimator(const std::string& name) override;
  // The menus'.
  GameSave* Save() const override;
  void OnSetup(int indexSongOfWeek, int indexMod, int indexWeek, Difficult difficult) override;
  void OnSetupImported(const std::string& chartKey) override;
  void RestartGame() override;
  void GotoHome() override;
  void ResumeGame() override;
  void UnloadCharacter() override;
  void DisableGameContent() override;
  void HideFade() override;
  void LeaveLoading() override;

  /// The link of the current run.
  static SessionLink& Current();
};

}  // namespace Core
