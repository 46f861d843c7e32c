#pragma once
// The calls the battle's screens, audio and stage, and the menus above them, make into the
// session controller and the content-bundle manager, behind one seam: GameManager installs a
// link that forwards to it, and tests install a fake to drive a screen without a whole session.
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

class BattleLink {
 public:
  virtual ~BattleLink() = default;
  virtual void SetGameState(GameState /*state*/) {}
  /// A lane goes down or up; `realTime` is when it happened (the real-time clock).
  virtual void OnButtonClickDown(int /*lane*/, double /*realTime*/) {}
  virtual void OnButtonClickUp(int /*lane*/, double /*realTime*/) {}
  virtual bool CheckPress(int /*lane*/) const { return false; }
  virtual void ShowGameLose() {}
  virtual void OnSetupGameplayUI(float /*timerSong*/) {}
  virtual void DisableGameContent() {}
  /// Takes the set-up's black fade down at once (a battle left before it began).
  virtual void HideFade() {}
  /// The battle being set up cannot be played: back to the song list, saying why.
  /// Without a session the screens alone go back.
  virtual void AbandonSetup(const std::string& reason);
  /// The player closed the loading screen: back to the song list. Without a session the
  /// screens alone go back.
  virtual void LeaveLoading();
  /// The save's OptionUpsroll flag.
  virtual bool OptionUpsroll() const { return false; }
  /// Sets the save's isFirstOpen.
  virtual void SetFirstOpen() {}
  // NOLINTBEGIN(performance-unnecessary-value-param): sinks; the battle keeps the actions
  virtual void AddEventTime(float /*time*/, std::function<void()> /*action*/) {}
  virtual void AddToAction(const std::string& /*key*/, std::function<void()> /*action*/) {}
  // NOLINTEND(performance-unnecessary-value-param)
  virtual void SetCharacter(CharacterType /*type*/, CharacterDataBinding* /*binding*/) {}
  /// The menus' calls: the session's shared save record (null before it is loaded), starting
  /// a song, and the result and pause screens' ways out.
  virtual GameSave* Save() const { return nullptr; }
  virtual void OnSetup(int /*indexSongOfWeek*/, int /*indexMod*/, int /*indexWeek*/,
                       Difficult /*difficult*/) {}
  virtual void RestartGame() {}
  virtual void GotoHome() {}
  virtual void ResumeGame() {}
  virtual void UnloadCharacter() {}
  /// Content bundles: the song bundle (hands its clip to SoundManager::AddSoundBGM) and a
  /// streamed animator controller.
  virtual void GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong);
  virtual std::shared_ptr<const eng::AnimatorController> LoadAnimator(const std::string& name);

  /// The installed link for this run, else an inert one (no session yet).
  static BattleLink& Get();
  /// Installs `link` for the current run (null removes it). Not owned.
  static void Set(BattleLink* link);
};

}  // namespace Core
