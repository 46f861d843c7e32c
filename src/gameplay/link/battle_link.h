#pragma once
// The calls the battle's screens, audio and stage, and the menus above them, make into the
// session, behind one seam: each caller sees only the face it needs (ScreenLink, SongLink,
// StageLink, MenuLink). GameManager installs a link that forwards to it; tests install a fake to
// drive a screen without a whole session; with neither, NoBattle answers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gameplay/link/game_state.h"

namespace eng {
class AnimatorController;
}

namespace Core {

class CharacterDataBinding;
class GameSave;
enum class CharacterType : int32_t;
enum class Difficult : int32_t;

/// The gameplay screen's: the state it moves the battle to, the lanes, the scroll option.
class ScreenLink {
 public:
  virtual ~ScreenLink() = default;
  virtual void SetGameState(GameState state) = 0;
  /// A lane goes down or up; `realTime` is when it happened (the real-time clock).
  virtual void OnButtonClickDown(int lane, double realTime) = 0;
  virtual void OnButtonClickUp(int lane, double realTime) = 0;
  virtual bool CheckPress(int lane) const = 0;
  /// The save's OptionUpsroll flag.
  virtual bool OptionUpsroll() const = 0;
  /// Sets the save's isFirstOpen.
  virtual void SetFirstOpen() = 0;

  static ScreenLink& Get();
};

/// The music player's: the song bundle, the clip being in, a clip that cannot be used.
class SongLink {
 public:
  virtual ~SongLink() = default;
  /// The song bundle; hands its clip to SoundManager::AddSoundBGM.
  virtual void GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong) = 0;
  /// The song's clip is in, `timerSong` seconds long: the battle can be set up.
  virtual void OnSetupGameplayUI(float timerSong) = 0;
  /// The battle being set up cannot be played: back to the song list, saying why.
  virtual void AbandonSetup(const std::string& reason) = 0;
  /// As AbandonSetup, for a packaged song whose file is missing or cannot be read: the player
  /// is told the song could not start.
  virtual void SongFilesUnreadable(const std::string& reason) = 0;

  static SongLink& Get();
};

/// The stage objects': timed and named events, character slots, streamed animators.
class StageLink {
 public:
  virtual ~StageLink() = default;
  // NOLINTBEGIN(performance-unnecessary-value-param): sinks; the battle keeps the actions
  virtual void AddEventTime(float time, std::function<void()> action) = 0;
  virtual void AddToAction(const std::string& key, std::function<void()> action) = 0;
  // NOLINTEND(performance-unnecessary-value-param)
  virtual void SetCharacter(CharacterType type, CharacterDataBinding* binding) = 0;
  /// A streamed animator controller.
  virtual std::shared_ptr<const eng::AnimatorController> LoadAnimator(const std::string& name) = 0;

  static StageLink& Get();
};

/// The menus': the shared save record, starting a song, the result, pause and loading
/// screens' ways out.
class MenuLink {
 public:
  virtual ~MenuLink() = default;
  /// The session's shared save record (null before it is loaded).
  virtual GameSave* Save() const = 0;
  virtual void OnSetup(int indexSongOfWeek, int indexMod, int indexWeek, Difficult difficult) = 0;
  /// Starts the imported chart of `chartKey` (a song of the songs folders).
  virtual void OnSetupImported(const std::string& chartKey) = 0;
  virtual void RestartGame() = 0;
  virtual void GotoHome() = 0;
  virtual void ResumeGame() = 0;
  virtual void UnloadCharacter() = 0;
  virtual void DisableGameContent() = 0;
  /// Takes the set-up's black fade down at once (a battle left before it began).
  virtual void HideFade() = 0;
  /// The player closed the loading screen: back to the song list.
  virtual void LeaveLoading() = 0;

  static MenuLink& Get();
};

/// One object with every face, as the session and the tests' fakes install it.
class BattleLink : public ScreenLink, public SongLink, public StageLink, public MenuLink {
 public:
  /// Installs `link` for the current run (null removes it). Not owned.
  static void Set(BattleLink* link);
};

/// The answers without a session: nothing to judge or save, the screens alone go back to the
/// song list, and bundles come straight from the content-bundle manager.
class NoBattle : public BattleLink {
 public:
  void SetGameState(GameState) override {}
  void OnButtonClickDown(int, double) override {}
  void OnButtonClickUp(int, double) override {}
  bool CheckPress(int) const override { return false; }
  bool OptionUpsroll() const override { return false; }
  void SetFirstOpen() override {}
  void GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong) override;
  void OnSetupGameplayUI(float) override {}
  void AbandonSetup(const std::string& reason) override;
  void SongFilesUnreadable(const std::string& reason) override { AbandonSetup(reason); }
  // NOLINTBEGIN(performance-unnecessary-value-param): the interface's sinks
  void AddEventTime(float, std::function<void()>) override {}
  void AddToAction(const std::string&, std::function<void()>) override {}
  // NOLINTEND(performance-unnecessary-value-param)
  void SetCharacter(CharacterType, CharacterDataBinding*) override {}
  std::shared_ptr<const eng::AnimatorController> LoadAnimator(const std::string& name) override;
  GameSave* Save() const override { return nullptr; }
  void OnSetup(int, int, int, Difficult) override {}
  void OnSetupImported(const std::string& chartKey) override;
  void RestartGame() override {}
  void GotoHome() override {}
  void ResumeGame() override {}
  void UnloadCharacter() override {}
  void DisableGameContent() override {}
  void HideFade() override {}
  void LeaveLoading() override;
};

}  // namespace Core
