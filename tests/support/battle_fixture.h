#pragma once
// The real Main scene, headless, with helpers to start a song and drive it like a player.
#include <string>
#include <vector>

#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/catalogue/mod_records.h"
#include "gameplay/arrows/arrow.h"
#include "gameplay/arrows/combo_correct.h"
#include "gameplay/arrows/target_arrow.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/ui/ui_gameplay.h"
#include "support/engine_fixture.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test {

/// A lane press or release at a music position (seconds).
struct LaneInput {
  float time;
  int lane;
  bool down;
};

/// One note of a hand-made timeline, in seconds.
struct TestNote {
  float time;
  int lane;
  float tailMs = 0;
  bool mustHit = true;
};

class BattleTest : public EngineTest {
 protected:
  BattleTest();
  Core::GameManager* gm() const;
  float Music() const;

  /// OnSetup and frames until the countdown runs (timeline built, state Ready).
  void SetUpSong(int mode, int week, int song, Core::Difficult difficult, bool autoplay = false);
  /// Replaces the timeline of a song that is set up but not yet playing.
  void SetNotes(const std::vector<TestNote>& notes);
  /// Frames until the state is Playing (the countdown has ended).
  void RunUntilPlaying();
  /// SetUpSong + RunUntilPlaying.
  void StartSong(int mode, int week, int song, Core::Difficult difficult, bool autoplay = false);
  /// Feeds `script` through the lane keys at its music positions, until the music passes `until`.
  void RunScript(std::vector<LaneInput> script, float until);
  /// Frames until the song has ended (or `maxSeconds` of real time passed); true if it ended.
  bool RunUntilEnd(double maxSeconds = 400);
  /// Frames until the music passes `seconds`.
  void RunUntilMusic(float seconds);
  /// Shown screen indexes, in the order shown.
  bool IsShown(Core::UIIndex index) const;
  /// Player notes with a lane in the current timeline.
  int PlayerNotes() const;
};

}  // namespace tugbeat::test
