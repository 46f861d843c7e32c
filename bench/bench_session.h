#pragma once
// A headless run of the real Main scene in a scratch storage folder, for benchmarks that
// play a battle.
#include <filesystem>
#include <memory>

#include "gameplay/session/game_manager.h"
#include "platform/engine/input.h"
#include "platform/engine/runtime.h"

namespace tugbeat::bench {

struct SongRef {
  int mode = 0, week = 0, song = 0;
};

class Session {
 public:
  Session();
  ~Session();
  eng::Runtime& runtime() { return *runtime_; }
  /// A lane key press or release, taking effect next frame.
  void Key(eng::KeyCode key, bool down) { runtime_->QueueKey(key, down); }
  void Frames(int n);
  Core::GameManager* gm();

  /// The mode-0 song with the most notes at hard.
  SongRef BusiestPackaged();
  /// The song of any mode with the most notes a second at hard (streamed ones come from the
  /// generated bundles folder).
  SongRef BusiestByDensity();
  /// As a song card's play button does, then frames until the music plays.
  void Start(SongRef song, bool autoplay);

 private:
  std::filesystem::path dir_;
  std::unique_ptr<eng::Runtime> runtime_;
};

}  // namespace tugbeat::bench
