#pragma once
// Owns the one shared GameSave: loads it once, completes it against the catalogue, writes it
// every 10 seconds of game time and whenever a screen asks.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/file_helper.h"
#include "content/save/game_save.h"
#include "content/save/save_writer.h"
#include "framework/singleton_mono.h"

namespace Core {

class SaveManager : public Kestrune::SingletonMono<SaveManager> {
 public:
  float gameSaveInterval = 10.0f;  // seconds of scaled time between autosaves
  std::string gameSaveFilename = "/game-save.json";
  float timeSinceSave = 0;
  std::shared_ptr<GameSave> gameSave;

  /// Recorded as `FirstVersion` on the first run.
  std::string applicationVersion = "1.0.0";
  /// The local wall clock used by the first initialisation.
  std::function<LocalMoment()> clock = &LocalMoment::Now;
  /// Whether the session controller is present; the autosave runs only then. Unset, it asks
  /// whether the registered session is active.
  std::function<bool()> isSessionPresent;
  /// Crash simulation for tests of the atomic write.
  FileHelper::ReplaceHooks writeHooks;
  /// Writes the bytes, on the desktop from a thread of its own (quit waits for it).
  SaveWriter saveWriter;

  /// Loads the record if needed, completes it against the catalogue and returns it. A record
  /// that did not come from a readable file starts with the first-run defaults and is
  /// written at once.
  std::shared_ptr<GameSave> LoadGame();
  /// Loads the record from the file if none is loaded: a missing file gives a new record; a
  /// file that cannot be read or parsed is kept aside under a new name
  /// ("game-save.corrupt-<n>.json") and the game starts fresh, as on a first run.
  std::shared_ptr<GameSave> Init();
  /// Writes the record now, replacing the file atomically; on the desktop the bytes are taken
  /// now and written by `saveWriter`'s thread, whose failures are logged by the next Update.
  /// Errors of a write in place throw std::runtime_error. Either way a failed write leaves the
  /// previous file intact.
  void WriteSave();
  /// WriteSave at once after a credit or a spend (a win's coins, a purchase, a reward): the
  /// bytes are taken now and the write runs off the main thread on the desktop. A failure is
  /// logged, never thrown; the record stays and the next write tries again.
  void SaveProgress();

  /// Private storage directory + `gameSaveFilename`.
  std::string SavePath() const;

  /// The session controller registers itself when it is made, for the run; the handle is
  /// weak, so a destroyed session reads as absent.
  static void RegisterSession(eng::Component* session);

  void Awake() override;
  void Update() override;
  /// Going to the background writes the record: a phone or a browser may end a hidden app
  /// without a quit, and the changes since the last autosave would go with it.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  bool SessionPresent();
  /// WriteSave, its failure reported rather than thrown.
  void TryWrite();
  /// A write failed: logged and told to the player once, until a write lands again.
  void WriteFailed(const std::string& why);
  /// What the last writes tell: a background failure, or a landed write ending a failure.
  void CheckWrites();
  /// Tells the player about damaged files this start kept aside.
  void TellKeptAside();
  /// Moves an unreadable save out of the way; false when it could not be moved.
  bool KeepAside(const std::string& path);

  /// The save file's paths, worked out again only when `gameSaveFilename` changes.
  const FileHelper::ReplaceTarget& Target();

  // Reused by every write, so the autosave allocates nothing once they have grown.
  std::string saveText_;
  std::optional<FileHelper::ReplaceTarget> target_;
  std::string targetFilename_;
  bool freshStart_ = false;    // no usable save file: the record gets the first-run defaults
  bool writeBlocked_ = false;  // an unreadable save could not be moved: never overwrite it
  bool writeFailing_ = false;  // told once; cleared when a write lands again
  long landedAtFailure_ = 0;
  std::string keptAside_;     // where this start moved an unreadable save
  std::string prefsProblem_;  // the preferences' write problem last told
};

}  // namespace Core
