/*
 * Runs the game's Main scene frame by frame and plays songs in it for tests. The constructor loads
 * the scene, SetUpSong brings a song to Ready, SetNotes can then swap its timeline, and
 * RunUntilPlaying waits out the countdown. After that the other Run methods step frames, with or
 * without key input. The waits for a state or a music position have a frame limit, so a stuck song
 * cannot hang the test run.
 */
#include "support/battle_fixture.h"

#include <algorithm>

#include "platform/engine/input.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"

namespace tugbeat::test {

namespace {
// The lane indexes the table unchecked, so it must be 0 to 3.
eng::KeyCode LaneKey(int lane) {
  static constexpr eng::KeyCode keys[] = {eng::KeyCode::A, eng::KeyCode::S, eng::KeyCode::W,
                                          eng::KeyCode::D};
  return keys[lane];
}
}  // namespace

BattleTest::BattleTest() {
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
}

Core::GameManager* BattleTest::gm() const { return Core::GameManager::Instance(); }

float BattleTest::Music() const { return gm()->MusicPosition(); }

void BattleTest::SetUpSong(int mode, int week, int song, Core::Difficult difficult, bool autoplay) {
  gm()->SetAutoPlay(autoplay);
  gm()->OnSetup(song, mode, week, difficult);
  // 60 * 30 frames of 1/60 s allow 30 seconds of game time.
  for (int i = 0; i < 60 * 30 && gm()->State() != Core::GameState::Ready; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::Ready) << "the countdown never started";
}

void BattleTest::SetNotes(const std::vector<TestNote>& notes) {
  // Needs a song that is set up. Times are multiplied by valueBeat, but tailMs goes in as it is:
  // with a valueBeat of 4, time 1.5 is stored as 6.
  const float beat = gm()->Song().configSongData->valueBeat;
  std::vector<Core::ArrowDataItem> timeline;
  for (const auto& n : notes)
    timeline.push_back(Core::ArrowDataItem(n.time * beat, n.lane, n.tailMs, n.mustHit));
  gm()->Spawner().SetTimeline(std::move(timeline));
}

void BattleTest::RunUntilPlaying() {
  for (int i = 0; i < 60 * 10 && gm()->State() != Core::GameState::Playing; ++i) Frames(1);
  ASSERT_EQ(gm()->State(), Core::GameState::Playing);
}

void BattleTest::StartSong(int mode, int week, int song, Core::Difficult difficult, bool autoplay) {
  SetUpSong(mode, week, song, difficult, autoplay);
  RunUntilPlaying();
}

void BattleTest::RunScript(std::vector<LaneInput> script, float until) {
  // The sort is stable, so a press and a release at the same time keep the order the test gave
  // them.
  std::stable_sort(script.begin(), script.end(),
                   [](const LaneInput& a, const LaneInput& b) { return a.time < b.time; });
  size_t next = 0;
  while (Music() <= until && gm()->State() != Core::GameState::EndGame) {
    // Queued keys take effect at the next frame's start, i.e. at the music position after it.
    const float nextFrameMusic = Music() + static_cast<float>(runtime_->options().fixedStep);
    // With music at 1.000 and a step of 1/60, the limit is about 1.017: a key at 1.010 is queued
    // now, one at 1.020 waits a frame.
    while (next < script.size() && script[next].time <= nextFrameMusic) {
      runtime_->QueueKey(LaneKey(script[next].lane), script[next].down);
      ++next;
    }
    Frames(1);
  }
}

bool BattleTest::RunUntilEnd(double maxSeconds) {
  const int frames = static_cast<int>(maxSeconds * 60);
  for (int i = 0; i < frames; ++i) {
    if (gm()->State() == Core::GameState::EndGame) return true;
    Frames(1);
  }
  // The last frame may itself have ended the song, so the state is checked once more.
  return gm()->State() == Core::GameState::EndGame;
}

void BattleTest::RunUntilMusic(float seconds) {
  // Gives up without a word after 24000 frames.
  for (int i = 0; i < 60 * 400 && Music() <= seconds; ++i) Frames(1);
}

bool BattleTest::IsShown(Core::UIIndex index) const {
  return Core::UIManager::Instance()->IsShown(index);
}

int BattleTest::PlayerNotes() const {
  return static_cast<int>(
      std::count_if(gm()->Spawner().Timeline().begin(), gm()->Spawner().Timeline().end(),
                    [](const auto& n) { return n.mustHit && n.indexArrow >= 0; }));
}

}  // namespace tugbeat::test
