/*
 * Checks the save manager without the Main scene: how a record is loaded or created, fitted to the
 * song catalogue, written, and set aside when it is broken. A typical test puts a file or an open
 * count in place, gets the singleton through Manager(), calls LoadGame and compares the record
 * with what is on disk. LoadGame hands out a shared record, so changes made through the returned
 * pointer are what the next WriteSave, autosave, pause or quit writes. Restart() stands for a new
 * start of the app on the same storage; Manager() is called again after it to set the clock and
 * version before loading.
 */
#include "content/save/save_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/content_fixture.h"
#include "platform/engine/prefs.h"
#include "platform/engine/time.h"

namespace tugbeat::test {
namespace {

using namespace Core;
namespace fs = std::filesystem;

// 14 February, 09:30 local: day 45 of the year.
const LocalMoment kNow = LocalMoment::FromLocal(2024, 2, 14, 9, 30);

// The tests start from the catalogue {{3, 4, 0}, {2}, {1, 1}}: one inner list per mode, one number
// per week, giving that week's songs.
class SaveManagerTest : public ContentTest {
 protected:
  // Fixes the clock at kNow so that the time fields of a new record can be checked against exact
  // numbers. It loads nothing, so it has to be called before LoadGame, which stamps those fields.
  SaveManager* Manager(const std::string& version = "1.0.0") {
    SaveManager* m = SaveManager::Instance();
    m->clock = [] { return kNow; };
    m->applicationVersion = version;
    return m;
  }
  std::string SavePath() const { return StoragePath("game-save.json"); }
  // Parses the file anew on each call, so it shows what a restart would find and not the live
  // record.
  GameSave Stored() const { return GameSave::FromJson(ReadText(SavePath())); }
  void Store(const GameSave& g) { WriteText(SavePath(), g.ToJson()); }
  // The fallback of -1 keeps a count that was never stored apart from a stored 0.
  int FirstOpen() const { return eng::PlayerPrefs::GetInt("FirstOpen", -1); }

  /// Which songs are unlocked, mode by mode: "11 1111 |" style strings read badly, so a list
  /// of (mode, week) pairs whose songs are all bought.
  static std::vector<std::pair<int, int>> UnlockedWeeks(const GameSave& g) {
    std::vector<std::pair<int, int>> out;
    for (size_t m = 0; m < g.ModeSaves.size(); ++m)
      for (size_t w = 0; w < g.ModeSaves[m].weekSaves.size(); ++w) {
        const auto& songs = g.ModeSaves[m].weekSaves[w].songSaves;
        // A week without songs must not count as unlocked. Starting from true would list week 2 of
        // mode 0, which has no songs to prove otherwise.
        bool all = !songs.empty();
        for (const auto& s : songs) all = all && s.isBought;
        if (all) out.emplace_back(int(m), int(w));
      }
    return out;
  }
};

using Weeks = std::vector<std::pair<int, int>>;

TEST_F(SaveManagerTest, FirstRunStartsWithTheBaseWeeksUnlocked) {
  LogCapture log;
  auto save = Manager()->LoadGame();
  ASSERT_TRUE(save);
  EXPECT_TRUE(log.Contains("Game save not found, starting a new game!"));
  EXPECT_EQ(save->Coin, 0);
  EXPECT_EQ(save->BoyFriendSkinBoughts, std::vector<int32_t>{0});
  EXPECT_EQ(save->GirlFriendSkinBoughts, std::vector<int32_t>{0});
  ASSERT_EQ(save->ModeSaves.size(), 3u);  // catalogue {{3, 4, 0}, {2}, {1, 1}}
  EXPECT_TRUE(save->ModeSaves[0].isDownloadBundle);
  EXPECT_FALSE(save->ModeSaves[1].isDownloadBundle);
  EXPECT_EQ(UnlockedWeeks(*save), (Weeks{{0, 0}, {0, 1}}));
  // Indices count from 0, so the last of week 1's four songs has index 3. The empty week 2 still
  // gets a record, which keeps places in weekSaves in step with the catalogue.
  EXPECT_EQ(save->ModeSaves[0].weekSaves[1].songSaves[3].indexSong, 3);
  EXPECT_TRUE(save->ModeSaves[0].weekSaves[2].songSaves.empty());
  EXPECT_EQ(save->ModeSaves[2].weekSaves[1].songSaves.size(), 1u);
  // The countdown starts two hours (7200 s) before the clock's time.
  EXPECT_DOUBLE_EQ(save->CountdownLuckyDraw, kNow.secondsSince0001 - 7200.0);
  // 14 February is day 31 + 14 = 45. CurrentDay starts one day behind that, while
  // CurrentDayOfWeekLogin starts on the day itself.
  EXPECT_EQ(save->CurrentDay, 44);
  EXPECT_EQ(save->CurrentDayOfWeekLogin, 45);
  EXPECT_EQ(save->CurrentDayLogin, 0);
  EXPECT_TRUE(save->VibrateOn);
  EXPECT_FALSE(save->OptionUpsroll);
  EXPECT_TRUE(save->ShowRating);
  EXPECT_TRUE(save->isFirstOpen);
  EXPECT_EQ(save->FirstVersion, "1.0.0");
  EXPECT_EQ(FirstOpen(), 1);
  EXPECT_EQ(Stored(), *save) << "written at once, before any autosave";
  EXPECT_EQ(Manager()->LoadGame(), save) << "one shared record";
}

TEST_F(SaveManagerTest, SecondRunKeepsEverythingAndTheFirstVersion) {
  auto save = Manager("1.0.0")->LoadGame();
  // The values set here differ from those of a new game, so a default slipping in after the
  // restart would show up in the comparison.
  save->Coin = 640;
  save->ModeSaves[1].weekSaves[0].songSaves[1].isBought = true;
  save->ModeSaves[0].weekSaves[0].songSaves[0].score = 3100;
  save->BoyFriendSkinBoughts.push_back(3);
  save->VibrateOn = false;
  Manager()->WriteSave();
  // This is a copy by value, so later changes to a live record cannot reach it.
  const GameSave before = *save;

  Restart();
  LogCapture log;
  // The app now runs as 1.1.0, but FirstVersion has to stay at the version that created the
  // record.
  auto again = Manager("1.1.0")->LoadGame();
  EXPECT_TRUE(log.Contains("Loading game save : " + SavePath()));
  EXPECT_EQ(*again, before);
  EXPECT_EQ(again->FirstVersion, "1.0.0");
  EXPECT_EQ(FirstOpen(), 2);
}

TEST_F(SaveManagerTest, AReadableFileIsLoadedAsItIsWhateverTheCount) {
  // Cleared preferences (no count) and a count from earlier runs alike.
  for (int count : {-1, 0, 7}) {
    SCOPED_TRACE(count);
    // Storage is emptied before the restart, so that the new run begins with neither the save nor
    // the preferences of the previous round.
    for (const auto& e : fs::directory_iterator(storage_.path())) fs::remove_all(e.path());
    Restart();
    // For -1 the key is left out altogether, which is a different case from a stored 0.
    if (count >= 0) eng::PlayerPrefs::SetInt("FirstOpen", count);
    GameSave stored;
    stored.Coin = 900;
    stored.VibrateOn = false;
    stored.FirstVersion = "0.9.0";
    stored.CurrentDayOfWeekLogin = 30;
    stored.CountdownLuckyDraw = 1234.5;
    stored.BoyFriendSkinBoughts = {0, 2};
    stored.GirlFriendSkinBoughts = {0, 4};
    stored.ModeSaves.resize(3);
    // The numbers of weeks match the catalogue, but week 1 is stored without songs although the
    // catalogue gives it four. Song 1 of week 0 is locked here and would be unlocked in a new
    // game, so it shows whether defaults were applied.
    stored.ModeSaves[0].weekSaves = {
        WeekSave{{SongSave{0, true, 50}, SongSave{1, false, 0}, SongSave{2, false, 0}}}, WeekSave{},
        WeekSave{}};
    stored.ModeSaves[1].weekSaves = {WeekSave{{SongSave{0, true, 70}, SongSave{1, false, 0}}}};
    stored.ModeSaves[2].weekSaves = {WeekSave{{SongSave{0, false, 0}}},
                                     WeekSave{{SongSave{0, false, 0}}}};
    Store(stored);

    auto save = Manager()->LoadGame();
    EXPECT_EQ(save->Coin, 900);
    EXPECT_FALSE(save->VibrateOn);
    EXPECT_EQ(save->ModeSaves[1].weekSaves[0].songSaves[0].score, 70);
    EXPECT_TRUE(save->ModeSaves[1].weekSaves[0].songSaves[0].isBought);
    EXPECT_FALSE(save->ModeSaves[0].weekSaves[0].songSaves[1].isBought) << "nothing unlocked";
    EXPECT_EQ(save->BoyFriendSkinBoughts, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(save->GirlFriendSkinBoughts, (std::vector<int32_t>{0, 4}));
    EXPECT_EQ(save->CurrentDayOfWeekLogin, 30);
    EXPECT_DOUBLE_EQ(save->CountdownLuckyDraw, 1234.5);
    EXPECT_EQ(save->FirstVersion, "0.9.0");
    // A missing count and a count of 0 both become 1, and 7 becomes 8.
    EXPECT_EQ(FirstOpen(), std::max(count, 0) + 1);
    // Whatever the load fills in from the catalogue stays in memory until the next write.
    EXPECT_EQ(Stored(), stored) << "the file is not rewritten on load";
  }
}

TEST_F(SaveManagerTest, AMissingFileStartsWithTheFirstRunDefaultsWhateverTheCount) {
  // A count of 3 looks like a device that has played before, yet the missing file alone decides
  // that the defaults are used.
  eng::PlayerPrefs::SetInt("FirstOpen", 3);
  auto save = Manager()->LoadGame();
  EXPECT_EQ(UnlockedWeeks(*save), (Weeks{{0, 0}, {0, 1}}));
  EXPECT_TRUE(save->ModeSaves[0].isDownloadBundle);
  EXPECT_EQ(save->BoyFriendSkinBoughts, std::vector<int32_t>{0});
  EXPECT_EQ(save->GirlFriendSkinBoughts, std::vector<int32_t>{0});
  EXPECT_TRUE(save->VibrateOn);
  EXPECT_DOUBLE_EQ(save->CountdownLuckyDraw, kNow.secondsSince0001 - 7200.0);
  EXPECT_EQ(FirstOpen(), 4);
  EXPECT_EQ(Stored(), *save);
}

TEST_F(SaveManagerTest, AFirstRunKilledBeforeItsAutosaveIsOnDisk) {
  Manager()->LoadGame();
  Restart();  // no quit, no autosave
  // The count outlived the kill and the restart did not raise it; the load below takes it to 2.
  EXPECT_EQ(FirstOpen(), 1);
  auto save = Manager()->LoadGame();
  EXPECT_EQ(UnlockedWeeks(*save), (Weeks{{0, 0}, {0, 1}}));
  EXPECT_EQ(save->BoyFriendSkinBoughts, std::vector<int32_t>{0}) << "not appended a second time";
  EXPECT_EQ(FirstOpen(), 2);
}

TEST_F(SaveManagerTest, ProgressFollowsAGrowingCatalogue) {
  Manager()->LoadGame()->ModeSaves[0].weekSaves[0].songSaves[2].score = 777;
  Manager()->WriteSave();
  // The next version adds a song to week 0, a week to mode 1 and a whole mode.
  WriteCatalogue({{4, 4, 0}, {2, 3}, {1, 1}, {2}});
  // The restart follows the catalogue change so that the next load fits the old record to the new
  // shape. Records are matched by place: what was stored keeps its score and unlocks, and what is
  // new is added behind it, locked.
  Restart();
  auto save = Manager()->LoadGame();
  ASSERT_EQ(save->ModeSaves.size(), 4u);
  const auto& week0 = save->ModeSaves[0].weekSaves[0].songSaves;
  ASSERT_EQ(week0.size(), 4u);
  EXPECT_EQ(week0[2].score, 777);
  EXPECT_TRUE(week0[2].isBought);
  // The added song has index 3, score 0 and is not bought; the flag is listed as an int so that
  // one comparison covers all three.
  EXPECT_EQ((std::vector<int>{week0[3].indexSong, week0[3].score, week0[3].isBought}),
            (std::vector<int>{3, 0, 0}));
  ASSERT_EQ(save->ModeSaves[1].weekSaves.size(), 2u);
  EXPECT_EQ(save->ModeSaves[1].weekSaves[1].songSaves.size(), 3u);
  EXPECT_FALSE(save->ModeSaves[3].isDownloadBundle);
  EXPECT_EQ(save->ModeSaves[3].weekSaves.at(0).songSaves.size(), 2u);
  EXPECT_EQ(UnlockedWeeks(*save), (Weeks{{0, 1}})) << "week 0 gained a locked song";
}

TEST_F(SaveManagerTest, EmptyModeRecordsAreDroppedAndTheMissingModesRebuilt) {
  GameSave stored;
  stored.ModeSaves.resize(3);
  // Three weeks without songs are enough to keep this record, since only a mode with no weeks at
  // all is dropped.
  stored.ModeSaves[0].weekSaves.resize(3);
  stored.ModeSaves[0].isDownloadBundle = true;
  // Mode 1 has no weeks; the mode 2 record is marked so it can be followed.
  stored.ModeSaves[2].weekSaves.push_back(WeekSave{{SongSave{0, true, 123}}});
  Store(stored);
  auto save = Manager()->LoadGame();
  // The records go in with 3, 0 and 1 weeks. Dropping the middle one leaves two, and the third
  // place is filled from the catalogue's mode 2, which has two weeks of one song each. The score
  // 123 can therefore be followed from place 2 to place 1.
  ASSERT_EQ(save->ModeSaves.size(), 3u);
  EXPECT_EQ(save->ModeSaves[1].weekSaves.at(0).songSaves.at(0).score, 123)
      << "the former mode 2 record moved to place 1";
  ASSERT_EQ(save->ModeSaves[2].weekSaves.size(), 2u) << "fresh record shaped like mode 2";
  EXPECT_FALSE(save->ModeSaves[2].weekSaves[0].songSaves.at(0).isBought);
  EXPECT_FALSE(save->ModeSaves[2].isDownloadBundle);
}

TEST_F(SaveManagerTest, AutosaveEveryTenSecondsOfGameTime) {
  auto* m = Manager();
  // There is no session controller in this fixture, so the check is replaced; without that no
  // autosave would run.
  m->isSessionPresent = [] { return true; };
  m->LoadGame();
  fs::remove(SavePath());  // the first run's own write
  Frames(570);             // 9.5 s
  EXPECT_FALSE(fs::exists(SavePath()));
  Frames(60);
  ASSERT_TRUE(fs::exists(SavePath()));
  fs::remove(SavePath());
  // A second runs to 60 frames. 570 + 60 + 540 = 1170 frames is 19.5 s, short of the second
  // autosave at 20 s, and the next 60 pass it. Removing the file does not restart the period.
  Frames(540);
  EXPECT_FALSE(fs::exists(SavePath()));
  Frames(60);
  EXPECT_TRUE(fs::exists(SavePath()));

  fs::remove(SavePath());
  eng::Time::setTimeScale(0);
  // These 30 s of frames add nothing to game time while the scale is 0.
  Frames(1800);
  EXPECT_FALSE(fs::exists(SavePath())) << "a paused game does not autosave";
  eng::Time::setTimeScale(1);
  // Game time stood still at 20.5 s, so 600 frames bring it to 30.5 s, past the third autosave.
  Frames(600);
  EXPECT_TRUE(fs::exists(SavePath()));
}

TEST_F(SaveManagerTest, EachWriteHoldsExactlyTheCurrentRecord) {
  auto* m = Manager();
  auto save = m->LoadGame();
  // The long text makes the first file much bigger than the second. The raw text is compared
  // because leftover bytes behind a shorter record would show there.
  save->SongProperties.emplace_back(0, std::string(5000, 'x'), true, 1);
  m->WriteSave();
  EXPECT_EQ(ReadText(SavePath()), save->ToJson());
  save->SongProperties.clear();  // much shorter than what the last write left behind
  save->Coin = 42;
  m->WriteSave();
  EXPECT_EQ(ReadText(SavePath()), save->ToJson());

  // The name is taken relative to the storage root despite its leading slash, and the write
  // creates the folder it needs.
  m->gameSaveFilename = "/other/save.json";  // a new name is picked up by the next write
  m->WriteSave();
  EXPECT_EQ(ReadText(StoragePath("other/save.json")), save->ToJson());
  EXPECT_FALSE(fs::exists(StoragePath("other/save.json.tmp")));
}

TEST_F(SaveManagerTest, NoAutosaveWithoutASessionOrARecord) {
  auto* m = Manager();
  // 700 frames are over 11 s, so an autosave would be due both here and below. The first wait has
  // no record and the second has one but no session, which tests each condition by itself.
  Frames(700);
  EXPECT_FALSE(fs::exists(SavePath())) << "no record loaded";
  m->LoadGame();
  fs::remove(SavePath());  // the first run's own write
  Frames(700);
  EXPECT_FALSE(fs::exists(SavePath())) << "no session controller in the scene";
}

TEST_F(SaveManagerTest, QuitMarksTheRecordAndWritesIt) {
  auto save = Manager()->LoadGame();
  // Set to false first, so that the true found in the file can only come from quitting.
  save->isFirstOpen = false;
  save->Coin = 55;
  runtime_->Quit();
  const GameSave stored = Stored();
  EXPECT_TRUE(stored.isFirstOpen);
  EXPECT_EQ(stored.Coin, 55);
}

// A phone or a browser may end a hidden app without a quit: hiding writes what changed since
// the last autosave, and coming back writes nothing more.
TEST_F(SaveManagerTest, GoingToTheBackgroundWritesTheRecord) {
  auto save = Manager()->LoadGame();
  save->Coin = 31;
  save->VibrateOn = false;
  runtime_->SetApplicationPaused(true);
  GameSave stored = Stored();
  EXPECT_EQ(stored.Coin, 31);
  EXPECT_FALSE(stored.VibrateOn);
  // Changed in memory only: if coming back wrote the record too, the file would hold 32 instead of
  // 31.
  save->Coin = 32;
  runtime_->SetApplicationPaused(false);
  EXPECT_EQ(Stored().Coin, 31);
}

TEST_F(SaveManagerTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
  struct Case {
    const char* text;
    const char* logged;
  } cases[] = {
      {"{\"Coin\": 12,", ">>> Parse GameSave error: "},
      {"", ">>> Parse GameSave error: "},
      {"[\"not\", \"a\", \"record\"]", ">>> Parse GameSave error: "},
      {"{\"Coin\": \"twelve\"}", ">>> Parse GameSave error: "},
  };
  // The texts are a record cut short, an empty file, valid JSON that is a list, and a field of the
  // wrong type. All must end the same way.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A copy left from the last round would take the name corrupt-1 and push this one to
    // corrupt-2.
    for (const auto& e : fs::directory_iterator(storage_.path())) fs::remove_all(e.path());
    Restart();
    eng::PlayerPrefs::SetInt("FirstOpen", 5);  // a device that has played before
    WriteText(SavePath(), c.text);
    LogCapture log;
    auto save = Manager()->LoadGame();
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(log.Contains("game-save.corrupt-1.json"));
    EXPECT_EQ(ReadText(StoragePath("game-save.corrupt-1.json")), c.text);
    EXPECT_EQ(Stored(), *save) << "the fresh start is written at once";
    EXPECT_EQ(UnlockedWeeks(*save), (Weeks{{0, 0}, {0, 1}})) << "a playable fresh start";
    EXPECT_EQ(save->BoyFriendSkinBoughts, std::vector<int32_t>{0});
    EXPECT_EQ(FirstOpen(), 6);
    // A further write must replace only the save and leave the copy set aside untouched.
    Manager()->WriteSave();
    EXPECT_EQ(Stored(), *save);
    EXPECT_EQ(ReadText(StoragePath("game-save.corrupt-1.json")), c.text);
  }
}

TEST_F(SaveManagerTest, EveryBrokenSaveGetsItsOwnName) {
  WriteText(SavePath(), "first broken");
  // With number 1 taken, the broken save moves on to 2, so an earlier copy is not overwritten.
  WriteText(StoragePath("game-save.corrupt-1.json"), "kept from before");
  Manager()->LoadGame();
  EXPECT_EQ(ReadText(StoragePath("game-save.corrupt-1.json")), "kept from before");
  EXPECT_EQ(ReadText(StoragePath("game-save.corrupt-2.json")), "first broken");
}

TEST_F(SaveManagerTest, AFileThatCannotBeReadIsKeptAsideToo) {
  // A folder under the save's name fails at reading, before any parsing, and so takes a different
  // path from broken text. It is moved aside whole, as a folder.
  fs::create_directories(SavePath());  // exists, but reading it fails
  LogCapture log;
  auto save = Manager()->LoadGame();
  // This has to match the logged text letter for letter, spelling included.
  EXPECT_TRUE(log.Contains("Faled to load saved game due to: "));
  EXPECT_TRUE(fs::is_directory(StoragePath("game-save.corrupt-1.json")));
  EXPECT_EQ(save->ModeSaves.size(), 3u);
}

TEST_F(SaveManagerTest, AnInterruptedWriteLeavesThePreviousSave) {
  auto* m = Manager();
  auto save = m->LoadGame();
  save->Coin = 5;
  m->WriteSave();
  const std::string before = ReadText(SavePath());

  save->Coin = 99;
  m->writeHooks.beforeRename = [](const std::string&) { throw std::runtime_error("power lost"); };
  // WriteSave passes the failure on to its caller, and the file on disk must still be the last
  // complete one.
  EXPECT_THROW(m->WriteSave(), std::runtime_error);
  EXPECT_EQ(ReadText(SavePath()), before);

  Restart();  // the next start reads the last complete save
  // The 99 coins were only in memory and in the write that failed, so the load gives 5.
  EXPECT_EQ(Manager()->LoadGame()->Coin, 5);
}

}  // namespace
}  // namespace tugbeat::test
