/*
 * Drives an AudioSource frame by frame and compares its position with the time those frames should
 * add. The tests start, seek or pause the source, run Frames and read timeExact, while a headless
 * clock moves the position without any device. A recording backend can be installed to see which
 * transitions reach it, or to take over from that clock and feed positions by hand. The installed
 * backend and the listener volume are shared state, so the fixture clears the first and a restart
 * resets the second.
 */
#include "platform/engine/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;
using namespace tugbeat::test;

// Frames(n) advances real time by n of these, so 45 frames are 0.75 s and 60 are one second.
constexpr double kFrame = 1.0 / 60.0;
constexpr double kTight = 1e-9;

std::shared_ptr<AudioClip> Clip(double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "song";
  clip->length = seconds;
  return clip;
}

/// Records the position the play loop reads in Update.
struct PositionReader : Component {
  // Must be set before the first frame runs, since Update reads through it.
  AudioSource* source = nullptr;
  std::vector<double> seen;
  void Update() override { seen.push_back(source->timeExact()); }
};

/// Writes down each hook call, as a sound-making backend would receive it.
class RecordingBackend : public AudioBackend {
 public:
  void OnPlay(AudioSource& s) override { Note("play", s); }
  void OnPause(AudioSource& s) override { Note("pause", s); }
  void OnUnPause(AudioSource& s) override { Note("unpause", s); }
  void OnStop(AudioSource& s) override { Note("stop", s); }
  void OnSeek(AudioSource& s) override { Note("seek", s); }
  // Logs the clip's name and the volume instead of a position. It reads through the clip, so a
  // null one-shot has to be dropped before it gets here.
  void OnOneShot(AudioSource&, std::shared_ptr<const AudioClip> clip, float volume) override {
    calls.push_back("oneshot " + clip->name + " " + std::to_string(volume).substr(0, 4));
  }
  bool DrivesPositions() const override { return drives; }
  std::vector<std::string> calls;
  bool drives = false;

 private:
  // Cuts the six-decimal text to four characters: 0.1 becomes 0.100000 and then 0.10. That leaves
  // two decimals for positions below ten.
  void Note(const char* what, AudioSource& s) {
    calls.push_back(std::string(what) + " " + std::to_string(s.timeExact()).substr(0, 4));
  }
};

class AudioTest : public EngineTest {
 protected:
  AudioTest() {
    go_ = GameObject::Create("SoundManager");
    music_ = go_->AddComponent<AudioSource>();
    music_->clip = Clip(2.0);
  }
  // Backends are locals of a test body, installed by address. This runs before EngineTest's own
  // destructor, which therefore no longer finds one installed.
  ~AudioTest() override { SetAudioBackend(nullptr); }
  GameObject* go_;
  AudioSource* music_;
};

TEST_F(AudioTest, PositionFollowsRealTimeFromTheFrameStartAndIgnoresTheTimeScale) {
  auto* reader = go_->AddComponent<PositionReader>();
  reader->source = music_;
  Frames(1);
  // The frame above ran without music, so seen[0] is the idle reading and seen[1] the first after
  // Play.
  music_->Play();
  EXPECT_TRUE(music_->isPlaying());
  Frames(2);
  // Update of the first frame after Play already reads one frame of music.
  ASSERT_EQ(reader->seen.size(), 3u);
  EXPECT_NEAR(reader->seen[1], kFrame, kTight);
  EXPECT_NEAR(reader->seen[2], 2 * kFrame, kTight);
  Time::setTimeScale(0);
  // 2 + 58 frames make one second of music although game time stands still.
  Frames(58);
  EXPECT_NEAR(music_->timeExact(), 1.0, kTight);
}

TEST_F(AudioTest, PauseFreezesThePositionAndResumeContinuesExactlyFromIt) {
  music_->Play();
  Frames(45);
  music_->Pause();
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_TRUE(music_->isPaused());
  // 45 frames reached 0.75. These 100 must add nothing, and the 15 after UnPause bring the
  // position to 1.0.
  Frames(100);
  EXPECT_NEAR(music_->timeExact(), 0.75, kTight);
  music_->UnPause();
  Frames(15);
  EXPECT_NEAR(music_->timeExact(), 1.0, kTight);
  EXPECT_TRUE(music_->isPlaying());
}

TEST_F(AudioTest, ARateMovesTheClockAndAPressDatedInsideAFrameFromThePositionReached) {
  music_->setRate(2.0);
  music_->Play();
  Frames(15);
  EXPECT_NEAR(music_->timeExact(), 0.5, kTight) << "a quarter second at 2.0x";
  const double frameStart = Time::unscaledTime();
  // The 0.01 s inside the frame counts at the current rate: 0.5 + 0.01 * 2.0 = 0.52.
  EXPECT_NEAR(music_->TimeAt(frameStart + 0.01), 0.52, kTight);
  // The new rate acts only from here on: the 0.5 already reached stays, and 30 frames add 0.5 *
  // 0.5 = 0.25.
  music_->setRate(0.5);
  Frames(30);
  EXPECT_NEAR(music_->timeExact(), 0.75, kTight) << "half a second more at 0.5x";
  music_->setRate(9);
  EXPECT_EQ(music_->rate(), 2.0) << "kept within 0.5x to 2.0x";
}

TEST_F(AudioTest, ClipEndStopsAPlainSourceAndWrapsALoopingOne) {
  music_->clip = Clip(0.5);
  music_->Play();
  // 40 frames are 0.667 s, past the 0.5 s clip. The plain source keeps the end position, unlike
  // after Stop, which goes back to 0. The looping one below carries the overshoot on and reads
  // 0.167.
  Frames(40);
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_FALSE(music_->isPaused());
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0.5);
  music_->Play();  // from the top again
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0);
  Frames(6);
  EXPECT_NEAR(music_->timeExact(), 0.1, kTight);

  music_->Stop();
  music_->loop = true;
  music_->Play();
  Frames(40);
  EXPECT_TRUE(music_->isPlaying());
  EXPECT_NEAR(music_->timeExact(), 40 * kFrame - 0.5, 1e-9);
}

TEST_F(AudioTest, SetTimeSeeksOrCuesAndStaysInsideTheClip) {
  music_->Play();
  Frames(30);
  music_->setTime(1.5f);
  Frames(6);
  EXPECT_NEAR(music_->timeExact(), 1.6, 1e-6);
  music_->Stop();
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0);
  music_->setTime(1.25f);  // cued while stopped
  music_->Play();
  EXPECT_DOUBLE_EQ(music_->timeExact(), 1.25);
  // Out-of-range positions are pulled to the nearest end of the 2 s clip.
  music_->setTime(9);
  EXPECT_DOUBLE_EQ(music_->timeExact(), 2.0);
  music_->setTime(-1);
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0);
  music_->Stop();
  music_->Play();  // a cue is used once
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0);
}

TEST_F(AudioTest, BackendHearsEveryTransitionOnce) {
  RecordingBackend backend;
  SetAudioBackend(&backend);
  music_->clip = Clip(0.5);
  music_->Play();
  Frames(6);
  music_->Pause();
  // A repeated Pause or UnPause changes nothing, so it must not reach the backend a second time.
  music_->Pause();
  music_->UnPause();
  music_->UnPause();
  music_->setTime(0.25f);
  auto shot = Clip(0.1);
  shot->name = "click";
  music_->PlayOneShot(shot, 0.5f);
  music_->PlayOneShot(nullptr);
  Frames(30);  // played out: the backend did that itself, no hook
  music_->Stop();
  music_->Play();
  music_->Stop();
  music_->Stop();
  EXPECT_EQ(backend.calls,
            (std::vector<std::string>{"play 0.00", "pause 0.10", "unpause 0.10", "seek 0.25",
                                      "oneshot click 0.50", "play 0.00", "stop 0.00"}));
}

TEST_F(AudioTest, BackendThatDrivesPositionsTakesOverFromTheHeadlessClock) {
  RecordingBackend backend;
  backend.drives = true;
  SetAudioBackend(&backend);
  // With drives set, frames alone leave the position at 0 and only SetPositionFromDevice moves it.
  // A report of 2.01 on the 2 s clip both ends playback and is cut to 2.0.
  music_->Play();
  Frames(30);
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0);
  music_->SetPositionFromDevice(1.2);
  EXPECT_DOUBLE_EQ(music_->timeExact(), 1.2);
  music_->SetPositionFromDevice(2.01);  // past the end of a plain source
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_DOUBLE_EQ(music_->timeExact(), 2.0);
}

TEST_F(AudioTest, OnlyAnEnabledSourceWithAClipPlays) {
  music_->clip.reset();
  music_->Play();
  EXPECT_FALSE(music_->isPlaying());

  music_->clip = Clip(2.0);
  music_->Play();
  Frames(10);
  go_->SetActive(false);  // deactivating stops, as destroying does
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_DOUBLE_EQ(music_->timeExact(), 0);
  LogCapture log;
  music_->Play();
  EXPECT_FALSE(music_->isPlaying());
  EXPECT_TRUE(log.Contains("Can not play a disabled audio source (SoundManager)"));

  // Set while the object is inactive: reactivating it is enough to start the music, with no Play
  // call.
  music_->playOnAwake = true;
  go_->SetActive(true);
  EXPECT_TRUE(music_->isPlaying());
  Destroy(go_);
  Frames(1);  // the clock must not touch the destroyed source
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndStartsAtOneInEveryRun) {
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  AudioListener::setVolume(0);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  AudioListener::setVolume(3);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
  AudioListener::setVolume(-2);
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0);
  // The volume is not tied to a source, so the 0 set above would carry into the next run if a
  // restart did not put it back to 1.
  Restart();
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1);
}

}  // namespace
