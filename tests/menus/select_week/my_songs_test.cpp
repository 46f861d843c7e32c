// The "My Songs" tab as a player meets it after copying a step-file song and a beatmap archive
// into the songs folder, beside a file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/import/song_library.h"
#include "content/save/best_results.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"
#include "hub_fixture.h"
#include "sdk/analytics_recorder.h"
#include "support/song_folders.h"

namespace tugbeat::test::hub {
namespace {

namespace fs = std::filesystem;

class MySongsTest : public HubTest {
 protected:
  MySongsTest() {
    const std::string songs = Core::Import::SongLibrary::SongsFolder();
    WriteStepSong(songs + "/Pack/Porch");
    WriteBeatmapArchive(songs + "/Lamp.osz");
    fs::create_directories(songs + "/Broken");
    std::ofstream(songs + "/Broken/Broken.sm") << "#TITLE:Broken;\n";
  }
};

TEST_F(MySongsTest, EachSongWithAChartToPlayHasAFreeCardWithItsOwnCharts) {
  Tap("UISelectWeek/topBar/btnMySongs");
  EXPECT_TRUE(Active("UISelectWeek/topBar/btnMySongs/imgSelect"));
  EXPECT_FALSE(Active("UISelectWeek/topBar/btnMode0/imgSelect"));
  EXPECT_TRUE(Active("UISelectWeek/topBar/btnImportReport"));
  // The archive sorts first by path; the broken file has no card.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Active(Card(i)), i < 2) << "card " << i;
  EXPECT_EQ(TextAt(Card(0, "txtNameSong")), "Lamp");
  EXPECT_EQ(TextAt(Card(0, "txtInfo")), "Them - beatmap, offset 0 ms");
  EXPECT_EQ(TextAt(Card(1, "txtNameSong")), "Porch");
  EXPECT_EQ(TextAt(Card(1, "txtInfo")), "Us - step file, offset 0 ms");
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(Active(Card(i, "goPlay"))) << "free to play";
    EXPECT_FALSE(Active(Card(i, "goBought")));
    EXPECT_FALSE(Active(Card(i, "goPlay/imgDifficult")));
  }

  // The file's own chart names and meters, fewest notes a second first, wrapping round.
  EXPECT_EQ(TextAt(Card(1, "goPlay/txtDifficult")), "Easy 2");
  Tap(Card(1, "goPlay/btnDifficultRight"));
  EXPECT_EQ(TextAt(Card(1, "goPlay/txtDifficult")), "Hard 7");
  Tap(Card(1, "goPlay/btnDifficultRight"));
  EXPECT_EQ(TextAt(Card(1, "goPlay/txtDifficult")), "Easy 2");
  EXPECT_EQ(TextAt(Card(0, "goPlay/txtDifficult")), "4K Normal");

  // The best is the chart's, by its key.
  Core::SongItem* porch = CardItem(1);
  Core::BestResults::Offer(Core::BestResults::ChartKey(porch->chartKeys[1]), {.score = 4321});
  Tap(Card(1, "goPlay/btnDifficultRight"));
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 4321");

  // The song's own offset, in 5 ms steps, kept beside the song for the next run.
  for (int i = 0; i < 3; ++i) Tap(Card(1, "goOffset/btnOffsetUp"));
  Tap(Card(1, "goOffset/btnOffsetDown"));
  EXPECT_EQ(TextAt(Card(1, "txtInfo")), "Us - step file, offset +10 ms");
  Core::Import::SongLibrary::Reset();
  Core::Import::SongLibrary::Scan();
  EXPECT_DOUBLE_EQ(Core::Import::SongLibrary::Playable()[1]->offset, 0.010);

  // Back on a catalogue tab the cards are the catalogue's again.
  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_EQ(TextAt(Card(0, "txtNameSong")), "Tutorial");
  EXPECT_TRUE(Active(Card(0, "goPlay/imgDifficult")));
  EXPECT_FALSE(Active(Card(0, "goPlay/txtDifficult")));
  EXPECT_FALSE(Active(Card(0, "txtInfo")));
  EXPECT_FALSE(Active(Card(0, "goOffset")));
  EXPECT_FALSE(Active("UISelectWeek/topBar/btnImportReport"));
}

TEST_F(MySongsTest, TheReportSaysWhatEachFileGaveAndWhyTheRestWasRefused) {
  Tap("UISelectWeek/topBar/btnMySongs");
  Tap("UISelectWeek/topBar/btnImportReport");
  ASSERT_TRUE(Active("UISelectWeek/goImportReport"));
  const std::string report = TextAt("UISelectWeek/goImportReport/txtReport");
  EXPECT_NE(report.find("Broken.sm: cannot be imported"), std::string::npos) << report;
  EXPECT_NE(report.find("refused 7K Hard: 7 keys"), std::string::npos) << report;
  EXPECT_NE(report.find("refused Hard: "), std::string::npos) << "the double chart: " << report;
  Tap("UISelectWeek/goImportReport");
  EXPECT_FALSE(Active("UISelectWeek/goImportReport"));

  // A card's own info is its file's part of the report.
  Tap(Card(0, "btnInfo"));
  const std::string lamp = TextAt("UISelectWeek/goImportReport/txtReport");
  EXPECT_NE(lamp.find("Lamp"), std::string::npos);
  EXPECT_EQ(lamp.find("Porch"), std::string::npos) << lamp;
}

TEST_F(MySongsTest, AnEmptySongsFolderSaysWhereToCopySongs) {
  fs::remove_all(Core::Import::SongLibrary::SongsFolder());
  Tap("UISelectWeek/topBar/btnMySongs");
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(Active(Card(i))) << "card " << i;
  ASSERT_TRUE(Active("UISelectWeek/listSongs/txtMySongsEmpty"));
  EXPECT_NE(TextAt("UISelectWeek/listSongs/txtMySongsEmpty").find("/Songs"), std::string::npos);
}

}  // namespace
}  // namespace tugbeat::test::hub

namespace tugbeat::test::hub {
namespace {

class MySongsBattleTest : public MySongsTest {
 protected:
  /// Starts the chart the card shows after `steps` presses of its right arrow.
  void Play(int card, int steps) {
    Tap("UISelectWeek/topBar/btnMySongs");
    for (int i = 0; i < steps; ++i) Tap(Card(card, "goPlay/btnDifficultRight"));
    Tap(Card(card, "goPlay/btnPlay"));
  }
  bool RunUntil(Core::GameState state, double seconds = 60) {
    for (int i = 0; i < seconds * 60 && gm()->State() != state; ++i) Frames(1);
    return gm()->State() == state;
  }
  void BackToTheList() {
    Core::MenuLink::Get().GotoHome();
    for (auto index : {Core::UIIndex::UIWin, Core::UIIndex::UILose}) screens()->HideUI(index);
    screens()->ShowUI(Core::UIIndex::UISelectWeek);
    Frames(2);
  }
};

// Every 4-key chart of the step-file folder and of the beatmap archive, started from its card:
// each plays to its end under autoplay without a miss, keeps all its notes, earns no coins and
// keeps its best under its chart key (not the stage's catalogue place).
TEST_F(MySongsBattleTest, EveryChartOfBothFilesPlaysToItsEndWithAutoplayAndNoMiss) {
  gm()->SetAutoPlay(true);
  const int coins = save().Coin;
  const struct {
    int card, steps;
    size_t notes;
  } charts[] = {{0, 0, 9}, {1, 0, 8}, {1, 1, 11}};
  for (const auto& c : charts) {
    SCOPED_TRACE("card " + std::to_string(c.card) + ", chart " + std::to_string(c.steps));
    Play(c.card, c.steps);
    ASSERT_TRUE(RunUntil(Core::GameState::Playing)) << "the battle never began";
    EXPECT_TRUE(gm()->IsImported());
    EXPECT_EQ(gm()->Spawner().Timeline().size(), c.notes) << "no note thinned away";
    const std::string key = gm()->Song().imported->chart.key;
    ASSERT_TRUE(RunUntil(Core::GameState::EndGame));
    EXPECT_EQ(gm()->Miss(), 0);
    EXPECT_GT(gm()->Score(), 0);
    EXPECT_TRUE(Shown(Core::UIIndex::UIWin));
    const auto best = Core::BestResults::Get(Core::BestResults::ChartKey(key));
    ASSERT_TRUE(best.has_value());
    EXPECT_EQ(best->misses, 0);
    EXPECT_EQ(best->hits, static_cast<int>(c.notes));
    BackToTheList();
  }
  EXPECT_EQ(save().Coin, coins) << "imported songs earn no coins";
  // The player's titles stay on the device.
  int reports = 0;
  for (const auto& e : analytics::AnalyticsRecorder::Current().EventsNamed("level_engage"))
    if (e.Param("Result") == "Win") {
      EXPECT_EQ(e.Param("Level"), "My Songs");
      ++reports;
    }
  EXPECT_EQ(reports, 3);
  EXPECT_EQ(save().ModeSaves[0].weekSaves[0].songSaves[1].score, 0) << "the stage's song";
  EXPECT_FALSE(Core::BestResults::Get(0, 0, 1, 1).has_value());
}

// A first note before 2 s gets silence laid before the clip (so its arrow comes all the way
// down); a late one, here made late by the song's own offset, starts the clip 3 s before it.
TEST_F(MySongsBattleTest, AnEarlyFirstNoteGetsALeadInAndALongIntroIsSkipped) {
  gm()->SetAutoPlay(true);
  Play(0, 0);  // Lamp: first note at 1.5 s of a 7 s clip
  ASSERT_TRUE(RunUntil(Core::GameState::Playing));
  EXPECT_NEAR(gm()->Song().imported->preRoll, 0.5, 1e-9);
  EXPECT_NEAR(Core::SoundManager::Instance()->GetSongLength(), 7.5f, 0.01f);
  EXPECT_FLOAT_EQ(gm()->Spawner().Timeline().front().timerAppear, 2000.0f);
  ASSERT_TRUE(RunUntil(Core::GameState::EndGame));
  EXPECT_EQ(gm()->Miss(), 0);
  BackToTheList();

  // Porch's offset, kept in its converted copy: its first note moves from 2 s to 6.5 s.
  Tap("UISelectWeek/topBar/btnMySongs");
  Core::Import::SongLibrary::SetOffset(CardItem(1)->importedFile, 4.5);
  Core::Import::SongLibrary::Scan();
  EXPECT_DOUBLE_EQ(Core::Import::SongLibrary::Playable()[1]->offset, 4.5) << "kept on disk";
  Play(1, 0);
  ASSERT_TRUE(RunUntil(Core::GameState::Playing));
  EXPECT_NEAR(gm()->MusicPosition(), 3.5f, 0.05f);
  EXPECT_NEAR(gm()->TimerSong(), 12.0f - 3.5f, 0.1f);
  ASSERT_TRUE(RunUntil(Core::GameState::EndGame));
  EXPECT_EQ(gm()->Miss(), 0);
}

// A song whose music is missing goes back to the song list saying which file and why.
TEST_F(MySongsBattleTest, ASongWithoutItsMusicGoesBackToTheListSayingWhy) {
  fs::remove(Core::Import::SongLibrary::SongsFolder() + "/Pack/Porch/porch.wav");
  LogCapture log;
  Play(1, 0);
  Frames(5);
  EXPECT_TRUE(Shown(Core::UIIndex::UISelectWeek));
  EXPECT_NE(gm()->State(), Core::GameState::Playing);
  EXPECT_TRUE(log.Contains("Porch.ssc")) << "names the file";
}

}  // namespace
}  // namespace tugbeat::test::hub
