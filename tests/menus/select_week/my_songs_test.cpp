// The "My Songs" tab as a player meets it after copying a step-file song and a beatmap archive
// into the songs folder, beside a file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/import/song_library.h"
#include "content/save/best_results.h"
#include "hub_fixture.h"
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
  EXPECT_EQ(TextAt(Card(0, "txtInfo")), "Them - beatmap");
  EXPECT_EQ(TextAt(Card(1, "txtNameSong")), "Porch");
  EXPECT_EQ(TextAt(Card(1, "txtInfo")), "Us - step file");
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
  Core::BestResults::OfferImported(porch->chartKeys[1], {.score = 4321});
  Tap(Card(1, "goPlay/btnDifficultRight"));
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 4321");

  // Back on a catalogue tab the cards are the catalogue's again.
  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_EQ(TextAt(Card(0, "txtNameSong")), "Tutorial");
  EXPECT_TRUE(Active(Card(0, "goPlay/imgDifficult")));
  EXPECT_FALSE(Active(Card(0, "goPlay/txtDifficult")));
  EXPECT_FALSE(Active(Card(0, "txtInfo")));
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
