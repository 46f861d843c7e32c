/*
 * Plays effects and music and loads songs on the sound manager of the shared screens fixture, then
 * reads back what is playing, which screens are up and what the session recorded. A packaged song
 * takes time to load: the request puts up the loading screen, and the clip's length reaches
 * session.setups after some simulated time, so those tests step with Seconds and look before and
 * after.
 */
#include <gtest/gtest.h>

#include "gameplay/ui/screens_fixture.h"
#include "platform/engine/time.h"

namespace tugbeat::test {
namespace {

using Core::SoundIndex;
using Core::UIIndex;

class SoundManagerTest : public ScreensTest {
 protected:
  SoundManagerTest() { manager->Init(); }
};

TEST_F(SoundManagerTest, EveryIndexPlaysAndStopAllLeavesTheMusic) {
  sound->lsSoundBGMs = {eng::Resources::Load<eng::AudioClip>("Sounds/Inst-Playtime")};
  sound->PlaySoundBGM();
  for (int i = 0; i < static_cast<int>(SoundIndex::COUNT); ++i) {
    SCOPED_TRACE(i);
    auto index = static_cast<SoundIndex>(i);
    ASSERT_NE(sound->dicSoundFXs.at(index).soundFXClip, nullptr) << "effect table row missing";
    EXPECT_FALSE(Playing(index));
    sound->PlaySoundFX(index, true);
    EXPECT_TRUE(Playing(index));
  }
  // StopAll waits until the first loop is done, so the effects are on together and the music has
  // to survive their stop.
  sound->StopAll();
  for (int i = 0; i < static_cast<int>(SoundIndex::COUNT); ++i)
    EXPECT_FALSE(Playing(static_cast<SoundIndex>(i)));
  EXPECT_TRUE(sound->bgmSource->isPlaying());
}

TEST_F(SoundManagerTest, PauseSoundFXStopsOnlyItsOwnClip) {
  sound->PauseSoundFX(SoundIndex::GameOver);  // not playing: nothing happens
  sound->PlaySoundFX(SoundIndex::SoundMenu, true);
  sound->PlaySoundFX(SoundIndex::GameOver, false);
  sound->PauseSoundFX(SoundIndex::GameOver);
  EXPECT_FALSE(Playing(SoundIndex::GameOver));
  EXPECT_TRUE(Playing(SoundIndex::SoundMenu));
}

TEST_F(SoundManagerTest, NothingLoadedReadsAsZero) {
  EXPECT_EQ(sound->GetTimeBGM(), 0);
  EXPECT_EQ(sound->GetSongLength(), 0);
}

TEST_F(SoundManagerTest, PackagedSongHandsItsClipOverBehindTheLoadingScreen) {
  sound->GetSongGameplay(0, "Playtime", false);
  EXPECT_TRUE(manager->IsShown(UIIndex::UILoading));
  // The hand-over is bracketed: nothing at 0.5 s, exactly one setup by 1.1 s.
  Seconds(0.5);
  EXPECT_TRUE(session.setups.empty());
  EXPECT_GT(loading->percent, 0.2f);
  Seconds(0.6);
  ASSERT_EQ(session.setups.size(), 1u);
  auto clip = eng::Resources::Load<eng::AudioClip>("Sounds/Inst-Playtime");
  EXPECT_FLOAT_EQ(session.setups[0], static_cast<float>(clip->length));
  EXPECT_GT(session.setups[0], 10);
  // Shared pointers compare by address, so the list must hold the very clip that Load returns
  // here, not a copy.
  EXPECT_EQ(sound->lsSoundBGMs, std::vector<std::shared_ptr<const eng::AudioClip>>{clip});
  EXPECT_FALSE(manager->IsShown(UIIndex::UILoading));
  EXPECT_FLOAT_EQ(loading->percent, 1);
}

TEST_F(SoundManagerTest, CancelledLoadNeverSetsUpAndTheNextOneStartsFresh) {
  sound->GetSongGameplay(0, "Playtime", false);
  Seconds(0.3);
  loading->OnCloseClick();
  // This runs to 1.8 s after the request, past the 1.1 s by which an uncancelled load has set up,
  // so a late hand-over would show.
  Seconds(1.5);
  EXPECT_TRUE(session.setups.empty());

  sound->GetSongGameplay(0, "Tutorial", false);
  EXPECT_FALSE(sound->isCancelLoading);
  EXPECT_EQ(loading->Caption(), "Loading.");
  Seconds(1.1);
  EXPECT_EQ(session.setups.size(), 1u);
}

TEST_F(SoundManagerTest, MissingSongReportsAndReturnsToSelection) {
  LogCapture log;
  sound->GetSongGameplay(0, "NoSuchSong", false);
  Seconds(1.1);
  EXPECT_TRUE(session.setups.empty());
  EXPECT_TRUE(log.Contains("song clip missing: Sounds/Inst-NoSuchSong"));
  EXPECT_FALSE(manager->IsShown(UIIndex::UILoading));
  EXPECT_TRUE(manager->IsShown(UIIndex::UISelectWeek));
}

TEST_F(SoundManagerTest, StreamedSongAsksTheBundleManager) {
  sound->GetSongGameplay(1, "EclipseHour", true);
  EXPECT_EQ(
      session.bundleSongs,
      (std::vector<std::pair<std::string, std::string>>{{"inst-EclipseHour", "EclipseHour"}}));
  EXPECT_FALSE(manager->IsShown(UIIndex::UILoading));
}

TEST_F(SoundManagerTest, MusicFadesInAndItsPositionIsTheClockAcrossPause) {
  sound->AddSoundBGM(eng::Resources::Load<eng::AudioClip>("Sounds/Inst-Playtime"));
  sound->bgmSource->loop = false;
  sound->PlaySoundBGM(0.3f, true);
  EXPECT_FALSE(sound->bgmSource->loop);  // the source's own setting
  EXPECT_EQ(sound->bgmSource->volume, 0);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(sound->bgmSource->volume, 1);

  Seconds(1.0);
  float before = sound->GetTimeBGM();
  // 0.3 s of fade plus 1 s: the position counts from the start of the fade.
  EXPECT_NEAR(before, 1.3f, 0.05f);
  sound->PauseSoundBGM();
  eng::Time::setTimeScale(0);
  Seconds(2.0);
  // Exact equality, because a paused position may not creep at all.
  EXPECT_EQ(sound->GetTimeBGM(), before);
  eng::Time::setTimeScale(1);
  sound->ResumeSoundBGM();
  Seconds(0.5);
  // The 2 s spent paused must not be added on resuming, so the gain is just the last half second.
  EXPECT_NEAR(sound->GetTimeBGM() - before, 0.5f, 0.02f);
  sound->StopSoundBGM();
  EXPECT_FALSE(sound->bgmSource->isPlaying());
}

}  // namespace
}  // namespace tugbeat::test
