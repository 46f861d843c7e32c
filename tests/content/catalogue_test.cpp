/*
 * Checks how the catalogue's gameplay and mode trees, and its skin, login and lucky draw tables,
 * are read from JSON assets and what a lookup answers for a position or id that does not exist.
 * The CatalogueTest cases run on the fixture's small catalogue, where a song's title spells out
 * its position, so a lookup that lands on the wrong entry shows in the text. A table is read on
 * first use and then shared for the rest of the run, so a test that rewrites an asset has to call
 * Restart before its lookups can see the change. The closing test loads the assets at
 * TUGBEAT_TEST_ASSETS in place of the fixture's.
 */
#include "content/catalogue/catalogue.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "content/content_fixture.h"

namespace tugbeat::test {
namespace {

using namespace Core;

using CatalogueTest = ContentTest;

TEST_F(CatalogueTest, PositionLookupFallsBackToTheFirstModeAndNestedLookupsToNothing) {
  // Shape {{3, 4, 0}, {2}, {1, 1}}.
  ASSERT_EQ(ConfigGameplay::GetModeLength(), 3);
  EXPECT_EQ(ConfigGameplay::ConfigModData(1).nameMod, "Mode 1");
  // The valid modes are 0 to 2, so 3 and -1 step just outside either end, and both land on mode 0.
  EXPECT_EQ(ConfigGameplay::ConfigModData(3).nameMod, "Mode 0");
  EXPECT_EQ(ConfigGameplay::ConfigModData(-1).nameMod, "Mode 0");
  // The title field is nameMode in this tree but nameMod in the gameplay tree, so each tree is
  // checked through its own field.
  EXPECT_EQ(ConfigMod::ConfigModData(3).nameMode, "Mode 0");
  EXPECT_EQ(ConfigMod::ConfigModData(2).nameAssetBundle, "mode2");

  struct Case {
    int mode, week, song;
    const char* expect;  // nullptr: nothing
  } cases[] = {
      {0, 0, 2, "Song 0-0-2"},                      // last song of week 0
      {0, 0, 3, nullptr},                           // one past it
      {0, 1, 3, "Song 0-1-3"}, {0, 2, 0, nullptr},  // empty week
      {0, 3, 0, nullptr},                           // week past the end
      {3, 0, 0, nullptr},  // mode past the end: no fallback for nested lookups
      {2, 1, 0, "Song 2-1-0"}, {-1, 0, 0, nullptr}, {0, -1, 0, nullptr}, {0, 0, -1, nullptr},
  };
  // Each position is asked of both trees, because a stage record and its chart record are paired
  // by sharing the same mode, week and song indexes. Equal titles show that the pair belongs to
  // one song.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << "," << c.week << "," << c.song);
    const auto* stage = ConfigGameplay::ConfigSongData(c.mode, c.week, c.song);
    const auto* chart = ConfigMod::ConfigSongData(c.mode, c.week, c.song);
    if (c.expect) {
      ASSERT_NE(stage, nullptr);
      ASSERT_NE(chart, nullptr);
      EXPECT_EQ(stage->nameSong, c.expect);
      EXPECT_EQ(chart->nameSong, c.expect);
    } else {
      EXPECT_EQ(stage, nullptr);
      EXPECT_EQ(chart, nullptr);
    }
  }
  // Week 3 is one past the last week of mode 0, and mode 3 is one past the last mode; a week
  // lookup gives null for either.
  EXPECT_EQ(ConfigGameplay::ConfigWeekData(0, 3), nullptr);
  EXPECT_EQ(ConfigMod::ConfigWeekData(3, 0), nullptr);
  ASSERT_NE(ConfigMod::ConfigWeekData(0, 1), nullptr);
  EXPECT_EQ(ConfigMod::ConfigWeekData(0, 1)->configSongDatas.size(), 4u);
}

TEST_F(CatalogueTest, LengthsCountWeeksAndSongs) {
  // The empty third week still counts as a week, although it adds nothing to the song totals
  // below.
  EXPECT_EQ(ConfigGameplay::GetWeekLength(0), 3);
  EXPECT_EQ(ConfigGameplay::GetSongLength(0, 1), 4);
  EXPECT_EQ(ConfigGameplay::GetSongLength(0, 2), 0);
  EXPECT_EQ(ConfigGameplay::GetAllSongInMode(0), 7);  // 3 + 4 + 0
  EXPECT_EQ(ConfigGameplay::GetAllSongInMode(2), 2);
}

// The fixture numbers skins 0 to 5, login slots 0 to 6 and wheel segments 0 to 5. Ids 99, -2, 7
// and 42 therefore match nothing and are answered with the entry whose id is 0.
TEST_F(CatalogueTest, IdLookupsFallBackToTheFirstEntry) {
  EXPECT_EQ(ConfigSkin::GetBoySkinDataLength(), 6);
  EXPECT_EQ(ConfigSkin::GetConfigSkinDataBoy(4).skinAnimatorName, "Animator/Boy4");
  EXPECT_EQ(ConfigSkin::GetConfigSkinDataBoy(99).id, 0);
  EXPECT_EQ(ConfigSkin::GetConfigSkinDataGirl(3).spriteSkin, "UI/Skins/Girl3");
  EXPECT_EQ(ConfigSkin::GetConfigSkinDataGirl(-2).skinAnimatorName, "Animator/Girl0");
  EXPECT_EQ(ConfigSkin::GetConfigSkinDataBoy(2).coin, 500);
  EXPECT_TRUE(ConfigSkin::GetConfigSkinDataBoy(2).skinAnimator.empty());  // null in the asset
  // Slot i pays 10 * (i + 1), so id 6 gives 70. Wheel segments pay 25 * (i + 1), so id 5 gives 150
  // and the fallback for id 42 gives 25.
  EXPECT_EQ(ConfigDailyLogin::GetDailyLoginConfigData(6).coin, 70);
  EXPECT_EQ(ConfigDailyLogin::GetDailyLoginConfigData(7).id, 0);
  EXPECT_EQ(ConfigLuckyDraw::GetDailyLoginConfigData(5).coin, 150);
  EXPECT_EQ(ConfigLuckyDraw::GetDailyLoginConfigData(42).coin, 25);
}

// The records are built directly, so no run or asset is needed. A load leaves these same values in
// place for fields that the JSON leaves out.
TEST(CatalogueRecords, NewRecordsHoldTheirDefaults) {
  ConfigSongData chart;
  EXPECT_EQ(chart.valueBeat, 1000.0f);
  EXPECT_TRUE(chart.isStream);
  EXPECT_FALSE(chart.hasVoices);
  GamePlaySongData stage;
  EXPECT_EQ(stage.localPositionEnemy, eng::Vec3(0, 0, 0));
  EXPECT_EQ(stage.localPositionBG, eng::Vec3(0, 0, 0));
  EXPECT_EQ(stage.localPositionSubBG, eng::Vec3(0, 0, 0));
  // Scales start at one, since a zero scale would shrink the object to nothing when an asset
  // leaves the field out.
  EXPECT_EQ(stage.localScale, eng::Vec3::One());
  EXPECT_EQ(stage.localScaleBG, eng::Vec3::One());
  EXPECT_EQ(stage.localScaleSubBG, eng::Vec3::One());
  EXPECT_EQ(stage.price, 0);
  EXPECT_TRUE(stage.addonData.empty());
  EXPECT_FALSE(stage.isStreamAnimator);
  EXPECT_FALSE(stage.isStreamBackground);
  AddonCustomLevel level;
  EXPECT_EQ(level.addOnType, AddonData::AddOnType::LevelCustom);
  EXPECT_TRUE(level.isUnloadCharacter);
}

TEST_F(CatalogueTest, RecordsAreFilledByFieldNameAndKeepDefaultsForAbsentFields) {
  // The song mixes filled fields with a null (spriteSubBG), a field name the record does not have
  // (someFutureField) and omissions such as localScale and isStreamAnimator, so a single load
  // shows how each is treated. In the add-on list, the "type" text selects the class that is
  // built.
  nlohmann::json song = {{"nameSong", "Full"},
                         {"spriteBG", "Backgrounds/Dock"},
                         {"spriteBgPath", "Backgrounds/Dock"},
                         {"spriteSubBG", nullptr},
                         {"enemyAnimatorName", "Animator/Crab"},
                         {"isStreamBackground", true},
                         {"spriteIcon", "UI/Icons/crab"},
                         {"price", 250},
                         {"localPositionEnemy", {1.5, -2, 0}},
                         {"localScaleSubBG", {2, 2, 1}},
                         {"someFutureField", {{"nested", true}}},
                         {"addonData",
                          {{{"type", "AddonChangeTheme"},
                            {"addOnType", 0},
                            {"data",
                             {{{"time", 10},
                               {"isStream", false},
                               {"animatorPath", "Animator/Crab2"},
                               {"backgroundPath", ""}},
                              {{"time", 20.5}, {"backgroundPath", "Backgrounds/Night"}}}}},
                           {{"type", "AddonCustomLevel"},
                            {"addOnType", 1},
                            {"path", {{"isLocal", false}, {"remotePath", "LevelCustom/Veil"}}},
                            {"isUnloadCharacter", false}}}}};
  // The nested braces make one-element arrays: one mode holding one week holding one song, which
  // puts the record at position (0, 0, 0).
  nlohmann::json gameplay = {
      {"data", {{{"nameMod", "M"}, {"gameplayWeekDatas", {{{"gamePlaySongDatas", {song}}}}}}}}};
  WriteAsset("Configs/Config Gameplay", gameplay.dump());
  WriteAsset(
      "Configs/Config Mod",
      R"({"data":[{"configWeekDatas":[{"configSongDatas":[{"nameSong":"Full","nameJson":"full"}]}]}]})");
  Restart();

  const auto* s = ConfigGameplay::ConfigSongData(0, 0, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->spriteBgPath, "Backgrounds/Dock");
  // A null for a text field reads as an empty string and is not a fault.
  EXPECT_TRUE(s->spriteSubBG.empty());
  EXPECT_TRUE(s->isStreamBackground);
  EXPECT_FALSE(s->isStreamAnimator);
  EXPECT_EQ(s->price, 250);
  // 1.5 and 20.5 have exact binary forms, so plain equality on floats holds here and for the
  // theme's time below.
  EXPECT_EQ(s->localPositionEnemy, eng::Vec3(1.5f, -2, 0));
  EXPECT_EQ(s->localScale, eng::Vec3::One());
  EXPECT_EQ(s->localScaleSubBG, eng::Vec3(2, 2, 1));
  ASSERT_EQ(s->addonData.size(), 2u);
  // The list holds pointers to the add-on base type. The cast proves that the right class was
  // built and also gives access to that class's own fields.
  const auto* theme = dynamic_cast<const AddonChangeTheme*>(s->addonData[0].get());
  ASSERT_NE(theme, nullptr);
  ASSERT_EQ(theme->data.size(), 2u);
  EXPECT_EQ(theme->data[0].animatorPath, "Animator/Crab2");
  EXPECT_EQ(theme->data[1].time, 20.5f);
  EXPECT_TRUE(theme->data[1].animatorPath.empty());
  const auto* level = dynamic_cast<const AddonCustomLevel*>(s->addonData[1].get());
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->addOnType, AddonData::AddOnType::LevelCustom);
  EXPECT_EQ(level->path.remotePath, "LevelCustom/Veil");
  EXPECT_FALSE(level->path.isLocal);
  EXPECT_FALSE(level->isUnloadCharacter);

  const auto* chart = ConfigMod::ConfigSongData(0, 0, 0);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->nameJson, "full");
  EXPECT_EQ(chart->valueBeat, 1000.0f);
  EXPECT_TRUE(chart->isStream);
}

TEST_F(CatalogueTest, EachRunReadsItsOwnAssetsFolder) {
  EXPECT_EQ(ConfigGameplay::GetModeLength(), 3);
  // The files change on disk while the run still holds the table it read above, so the count stays
  // at 3 until the restart.
  WriteCatalogue({{1}});
  EXPECT_EQ(ConfigGameplay::GetModeLength(), 3) << "read once per run, then shared";
  Restart();
  EXPECT_EQ(ConfigGameplay::GetModeLength(), 1);
  // The default shape has three weeks in mode 0, so a single week shows that the mode tree comes
  // from the new file too.
  EXPECT_EQ(ConfigMod::ConfigModData(0).configWeekDatas.size(), 1u);
}

TEST_F(CatalogueTest, ABrokenAssetIsReportedOnceAndAnswersEmpty) {
  // A fault inside a record is reported with the path down to its field. The number cases fail at
  // different stages: 1e400 is beyond a double and stops the parser, while 1e300 fits a double but
  // not a 32-bit float, and 4294967296 is 2^32, so those two are caught when the field is filled.
  struct Case {
    const char* text;  // nullptr: the asset is missing
    const char* fault;
  } cases[] = {
      {nullptr, "is missing"},
      {"{\"data\": [", "is malformed"},
      {R"({"data":[{"gameplayWeekDatas":[{"gamePlaySongDatas":[{"price":"cheap"}]}]}]})",
       "data[0].gameplayWeekDatas[0].gamePlaySongDatas[0].price: expected a number"},
      {R"({"data":[{"gameplayWeekDatas":[{"gamePlaySongDatas":[{"addonData":[{"type":"AddonFog"}]}]}]}]})",
       "unknown add-on record \"AddonFog\""},
      {"1e400", "number overflow"},
      {R"({"data":[{"gameplayWeekDatas":[{"gamePlaySongDatas":[{"price":1e400}]}]}]})",
       "number overflow"},
      {R"({"data":[{"gameplayWeekDatas":[{"gamePlaySongDatas":[{"price":4294967296}]}]}]})",
       "price: number out of range for a 32-bit integer"},
      {R"({"data":[{"gameplayWeekDatas":[{"gamePlaySongDatas":[{"localScale":[1,1e300,1]}]}]}]})",
       "localScale: number out of range for a 32-bit float"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const std::string file = assets_.path() + "/Configs/Config Gameplay.json";
    if (c.text)
      WriteText(file, c.text);
    else
      std::filesystem::remove(file);
    Restart();
    // Capture starts after the restart and before the first lookup. The table is read by that
    // lookup, so its report falls inside the capture.
    LogCapture log;
    EXPECT_EQ(ConfigGameplay::GetModeLength(), 0);
    EXPECT_EQ(ConfigGameplay::ConfigSongData(0, 0, 0), nullptr);
    // With no modes there is no first mode to fall back to, so the lookup answers with an empty
    // record.
    EXPECT_TRUE(ConfigGameplay::ConfigModData(0).gameplayWeekDatas.empty());
    EXPECT_EQ(ConfigGameplay::GetAllSongInMode(0), 0);
    // Four lookups have met the broken table by now, yet there is one line: the fault is reported
    // once for the run, not once per lookup.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("\"Configs/Config Gameplay\""), std::string::npos)
        << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(c.fault), std::string::npos) << log.lines()[0];
  }
}

TEST(GeneratedCatalogue, LoadsWithoutComplaintAndBothTreesAgree) {
  eng::RuntimeOptions o;
  TempDir storage;
  o.storageDir = storage.path();
  o.assetsDir = TUGBEAT_TEST_ASSETS;
  // The runtime is declared after the storage folder and so is destroyed before it, while the
  // folder still exists.
  eng::Runtime runtime(o);
  LogCapture log;
  const int modes = ConfigGameplay::GetModeLength();
  // Without at least one mode the loops below would pass having checked nothing.
  ASSERT_GT(modes, 0);
  ASSERT_EQ(static_cast<int>(ConfigMod::Instance().data.size()), modes);
  for (int m = 0; m < modes; ++m) {
    // This has to be an assert: with too few weeks in the mode tree, ConfigWeekData would return
    // null and the inner loop would dereference it.
    ASSERT_EQ(static_cast<int>(ConfigMod::ConfigModData(m).configWeekDatas.size()),
              ConfigGameplay::GetWeekLength(m));
    for (int w = 0; w < ConfigGameplay::GetWeekLength(m); ++w)
      EXPECT_EQ(static_cast<int>(ConfigMod::ConfigWeekData(m, w)->configSongDatas.size()),
                ConfigGameplay::GetSongLength(m, w));
  }
  EXPECT_GT(ConfigSkin::GetBoySkinDataLength(), 0);
  // An id equal to its position shows that the lookup found its own entry. A missing id would be
  // answered with the first entry, whose id cannot match every position.
  for (int i = 0; i < ConfigSkin::GetBoySkinDataLength(); ++i)
    EXPECT_EQ(ConfigSkin::GetConfigSkinDataBoy(i).id, i);
  EXPECT_FALSE(ConfigDailyLogin::Instance().data.empty());
  EXPECT_FALSE(ConfigLuckyDraw::Instance().data.empty());
  // The message is evaluated only when the check fails, so the first line is not touched while the
  // list is empty.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

}  // namespace
}  // namespace tugbeat::test
