#pragma once
// One battle's loading, from the song card to the countdown: the requests for the opponent's
// animator, the background, the add-ons and the song (packaged here, streamed through the
// content-bundle manager), whether loading was cancelled, and the one way back to the song
// list for a battle that cannot begin. It also holds the gate of a streamed song: the music is
// handed over only once the stage it asked for is in. Owned by the session; the bundle
// manager's listener asks it whether loading was cancelled and whether the stage is ready,
// without searching the scene.
#include <cstdint>
#include <functional>
#include <string>

#include "content/catalogue/addon_data.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace Core {

class GameManager;
class SoundManager;
struct ConfigSongData;
struct GamePlaySongData;

class BattleLoad {
 public:
  explicit BattleLoad(GameManager& session) : session_(session) {}

  /// A new battle's loading begins.
  void Begin();
  /// The stages' packaged files are here (the web page brings them after the first screen).
  /// While they are not, the loading screen shows their download and this is false; `resume`
  /// runs once they are in. A download that fails goes back to the song list, the player told.
  bool PackagedContentIn(std::function<void()> resume);
  /// The opponent's animator and the background, packaged or streamed. False when one that
  /// is packaged does not load: the battle has gone back to the song list.
  bool RequestStage(const GamePlaySongData& stage);
  /// The downloads of the custom-level add-ons that are not cached yet.
  void RequestAddons(const AddonList& addons);
  /// The song's music: packaged behind the loading screen, or its bundle once the stage is in.
  void RequestSong(const ConfigSongData& song);

  /// The stage this battle asked for is in: background, opponent's animator and add-ons.
  bool StageReady() const { return pending_ == 0; }

  /// The player left the loading screen or the battle went back: loads stop waiting for
  /// their stage and no music is handed over.
  bool Cancelled() const;
  /// This battle went back to the song list.
  bool Abandoned() const { return abandoned_; }
  /// The way back to the song list for a battle that has not begun: logs `reason` (unless
  /// empty), stops its loads, takes the loading screen, the battle and the fade down and
  /// shows the song list. Several loads of one battle may fail; the player goes back once.
  void BackToSongList(const std::string& reason);
  /// A packaged file of the song (its chart, its music, a picture of its stage) is missing or
  /// cannot be read: back to the song list as above, and the player is told which song could
  /// not start. `reason` names the file.
  void FilesUnreadable(const std::string& reason);
  /// The player closed the loading screen.
  void Leave();

 private:
  SoundManager* Sound() const;
  /// One more piece of the stage to wait for; the returned call marks it in (once, and only
  /// while this is still the battle that asked).
  std::function<void()> Await();
  eng::Routine AwaitPackagedContent(uint64_t battle, std::function<void()> resume);

  GameManager& session_;
  mutable eng::Handle<SoundManager> sound_;
  bool abandoned_ = false;
  int pending_ = 0;
  uint64_t battle_ = 0;  // bumped by Begin: a late arrival for an earlier battle opens nothing
};

}  // namespace Core
