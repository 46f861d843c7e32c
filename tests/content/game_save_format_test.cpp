/*
 * Pins down the JSON that GameSave writes and reads, including field order, indentation and the
 * spelling of numbers. Written text is compared with fixed literals and with what nlohmann::json
 * prints for the same value; reading is checked by round trips, by partial input and by broken
 * input that has to throw. SmallRecord supplies the filled record for the byte-for-byte and buffer
 * tests. Everything works on strings in memory, with no run or file involved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "content/save/game_save.h"

namespace {

using namespace Core;

// The expected text in SmallRecordByteForByte spells out this record, so a change here needs the
// same change there. Fields not set here, such as OptionUpsroll and CurrentIndexGirl, show how
// defaults are written.
GameSave SmallRecord() {
  GameSave g;
  g.isFirstOpen = true;
  g.VibrateOn = true;
  g.CountdownLuckyDraw = 63870000000.0;
  g.CurrentDayLogin = 2;
  g.CurrentDayOfWeekLogin = 45;
  g.SongProperties.emplace_back(1, "Zo\xC3\xAB", true, 300);
  g.Coin = 1250;
  g.FirstVersion = "1.0.0";
  g.CurrentIndexBoy = 1;
  g.GirlFriendSkinBoughts = {0};
  g.BoyFriendSkinBoughts = {0, 1};
  ModeSave mode;
  mode.isDownloadBundle = true;
  mode.weekSaves.push_back(WeekSave{{SongSave{0, true, 4200}, SongSave{1, false, 0}}});
  g.ModeSaves.push_back(mode);
  // A mode without weeks shows that an empty list is written as [] on one line, whereas a filled
  // list puts each element on its own lines.
  g.ModeSaves.push_back(ModeSave{});
  g.CurrentDay = 44;
  g.NewHotListSongs.push_back(HotNewSong{0, 0, 1});
  return g;
}

TEST(GameSaveFormat, SmallRecordByteForByte) {
  // Escapes are not processed inside a raw literal, so it is interrupted for the two UTF-8 bytes
  // of the name. Adjacent literals join into one text.
  const char* expected = R"({
  "isFirstOpen": true,
  "OptionUpsroll": false,
  "VibrateOn": true,
  "ShowRating": true,
  "ShowRatingNewHot": true,
  "CountdownLuckyDraw": 63870000000.0,
  "CurrentDayLogin": 2,
  "CurrentDayOfWeekLogin": 45,
  "SongProperties": [
    {
      "IndexSong": 1,
      "NameSong": "Zo)"
                         "\xC3\xAB"
                         R"(",
      "IsUnlocked": true,
      "Price": 300
    }
  ],
  "Coin": 1250,
  "FirstVersion": "1.0.0",
  "CurrentIndexBoy": 1,
  "CurrentIndexGirl": 0,
  "GirlFriendSkinBoughts": [
    0
  ],
  "BoyFriendSkinBoughts": [
    0,
    1
  ],
  "ModeSaves": [
    {
      "weekSaves": [
        {
          "songSaves": [
            {
              "indexSong": 0,
              "isBought": true,
              "score": 4200
            },
            {
              "indexSong": 1,
              "isBought": false,
              "score": 0
            }
          ]
        }
      ],
      "isDownloadBundle": true
    },
    {
      "weekSaves": [],
      "isDownloadBundle": false
    }
  ],
  "CurrentDay": 44,
  "NewHotListSongs": [
    {
      "indexMode": 0,
      "indexWeek": 0,
      "indexSong": 1
    }
  ]
})";
  EXPECT_EQ(SmallRecord().ToJson(), expected);
  // Reading the text back also catches a field that is written but not read, as long as its value
  // here differs from the default.
  EXPECT_EQ(GameSave::FromJson(expected), SmallRecord());
}

TEST(GameSaveFormat, LuckyDrawMomentAlwaysReadsAsAFloatAndRoundTrips) {
  for (double v : {0.0, -7200.0, 63870000000.0, 63871234567.1234567, 0.1, 1e20, 5e-324}) {
    SCOPED_TRACE(v);
    GameSave g;
    g.CountdownLuckyDraw = v;
    const auto doc = nlohmann::json::parse(g.ToJson());
    // A whole value written without a fraction would be parsed as an integer and printed here as
    // bare digits. Large values may print without a point, as in 1e+20, so an exponent is accepted
    // as well.
    const std::string number = doc["CountdownLuckyDraw"].dump();
    EXPECT_NE(number.find_first_of(".e"), std::string::npos) << number;
    EXPECT_TRUE(doc["CountdownLuckyDraw"].is_number_float());
    EXPECT_EQ(GameSave::FromJson(g.ToJson()).CountdownLuckyDraw, v);
    EXPECT_TRUE(doc["Coin"].is_number_integer());
  }
}

// This also fixes the values that a load keeps for missing keys: ShowRating and ShowRatingNewHot
// start true, the other flags false.
TEST(GameSaveFormat, NewRecordByteForByte) {
  EXPECT_EQ(GameSave{}.ToJson(), R"({
  "isFirstOpen": false,
  "OptionUpsroll": false,
  "VibrateOn": false,
  "ShowRating": true,
  "ShowRatingNewHot": true,
  "CountdownLuckyDraw": 0.0,
  "CurrentDayLogin": 0,
  "CurrentDayOfWeekLogin": 0,
  "SongProperties": [],
  "Coin": 0,
  "FirstVersion": "",
  "CurrentIndexBoy": 0,
  "CurrentIndexGirl": 0,
  "GirlFriendSkinBoughts": [],
  "BoyFriendSkinBoughts": [],
  "ModeSaves": [],
  "CurrentDay": 0,
  "NewHotListSongs": []
})");
}

/// The text after `"key": ` up to the end of its line, comma dropped.
std::string ValueOf(const std::string& json, const std::string& key) {
  // The search relies on the writer putting each field on its own line and takes the first match,
  // so a key that repeats gives its first value.
  const size_t at = json.find("\"" + key + "\": ");
  if (at == std::string::npos) return "<missing>";
  // The 4 covers the two quotes, the colon and the space around the key. For "Coin": 5, the value
  // starts at the 5, and the comma is dropped below.
  const size_t start = at + key.size() + 4;
  std::string v = json.substr(start, json.find('\n', start) - start);
  if (!v.empty() && v.back() == ',') v.pop_back();
  return v;
}

// Saves written before must not change under the player: numbers and texts come out exactly
// as the library prints them, odd cases included.
TEST(GameSaveFormat, NumbersAndTextsAreWrittenAsTheLibraryWritesThem) {
  // Several values sit on either side of the switch between plain digits and an exponent: 1e-4 and
  // 1e-5 at the low end, 123456789012345.0 and 1e15 at the high end. Others are the extremes of a
  // double, negative zero and values that are not finite.
  std::vector<double> numbers = {0.0,
                                 -0.0,
                                 1.0,
                                 -7200.0,
                                 0.1,
                                 1e-5,
                                 1e-4,
                                 123456789012345.0,
                                 1e15,
                                 1e16,
                                 1e20,
                                 5e-324,
                                 1.7976931348623157e308,
                                 63871234567.1234567,
                                 std::nan(""),
                                 HUGE_VAL,
                                 -HUGE_VAL};
  // The fixed seed gives the same sequence on each run, so a failing value can be reproduced.
  std::mt19937_64 rng(7);
  for (int i = 0; i < 20000; ++i) {
    // Random bits reach exponents across the whole range of a double, and can form NaN or infinity
    // too. The bits are copied with memcpy because reading them through a cast pointer would be
    // undefined behaviour.
    uint64_t bits = rng();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    numbers.push_back(any);
    // Moments around now, to the tick.
    numbers.push_back(6.3e10 + static_cast<double>(rng() % 20000000000000000ull) * 1e-7);
  }
  for (double v : numbers) {
    GameSave g;
    g.CountdownLuckyDraw = v;
    // JSON has no spelling for NaN or infinity, so those are expected as null.
    const std::string expected = std::isfinite(v) ? nlohmann::json(v).dump() : "null";
    ASSERT_EQ(ValueOf(g.ToJson(), "CountdownLuckyDraw"), expected) << v;
  }

  // The entry with a NUL is assembled as a std::string, because a plain literal would end at the
  // NUL when converted.
  const std::string texts[] = {
      "",
      "1.0.0",
      "quote \" back\\slash /",
      "\b\f\n\r\t",
      std::string("\x01\x1f\x7f nul:") + '\0' + "!",
      "Zo\xC3\xAB \xE2\x99\xAA \xF0\x9F\x8E\xB5",
      "\x80 lone continuation",
      "\xC0\x80 overlong",
      "\xED\xA0\x80 surrogate",
      "\xF4\x90\x80\x80 past U+10FFFF",
      "cut short \xE2\x99",
      "\xE2\x99 cut inside",
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t);
    GameSave g;
    g.FirstVersion = t;
    // The same text goes into a nested record, so both the top level and a list element are
    // checked.
    g.SongProperties.emplace_back(0, t, false, 0);
    // The replace handler puts U+FFFD where the bytes are not valid UTF-8. With the library's
    // default handler, dump would throw on those texts.
    const std::string expected =
        nlohmann::json(t).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::string json = g.ToJson();
    EXPECT_EQ(ValueOf(json, "FirstVersion"), expected);
    EXPECT_EQ(ValueOf(json, "NameSong"), expected);
  }
}

TEST(GameSaveFormat, RewritingIntoAUsedBufferLeavesOnlyTheNewText) {
  GameSave big = SmallRecord();
  // Forty modes against two make the first text far longer than the second, so a tail left in the
  // buffer would show in the later comparison.
  big.ModeSaves.resize(40, big.ModeSaves[0]);
  std::string buffer = "stale";
  big.WriteJson(buffer);
  EXPECT_EQ(buffer, big.ToJson());
  const GameSave small = SmallRecord();
  small.WriteJson(buffer);
  EXPECT_EQ(buffer, small.ToJson());
  EXPECT_EQ(GameSave::FromJson(buffer), small);
}

TEST(GameSaveFormat, ReadingMatchesKeysByNameAndKeepsDefaultsForMissingOnes) {
  // The keys are out of the written order, unknown ones appear at the top and in a nested record,
  // and most fields are absent.
  const GameSave g = GameSave::FromJson(R"({
    "Coin": 77, "ShowRatingNewHot": false, "NotAField": [1, 2, 3],
    "ModeSaves": [{"isDownloadBundle": true, "weekSaves": [{"songSaves": [{"score": 9, "extra": 1}]}]}],
    "CountdownLuckyDraw": 12
  })");
  EXPECT_EQ(g.Coin, 77);
  EXPECT_TRUE(g.ShowRating) << "a missing key keeps the new-record default";
  EXPECT_FALSE(g.ShowRatingNewHot);
  EXPECT_FALSE(g.VibrateOn);
  // The input spells this as the integer 12, which is accepted for a floating-point field and
  // converted.
  EXPECT_EQ(g.CountdownLuckyDraw, 12.0);
  ASSERT_EQ(g.ModeSaves.size(), 1u);
  EXPECT_TRUE(g.ModeSaves[0].isDownloadBundle);
  ASSERT_EQ(g.ModeSaves[0].weekSaves.at(0).songSaves.size(), 1u);
  EXPECT_EQ(g.ModeSaves[0].weekSaves[0].songSaves[0].score, 9);
  // Defaults apply inside nested records as well: this song gave only its score and an unknown
  // key.
  EXPECT_EQ(g.ModeSaves[0].weekSaves[0].songSaves[0].indexSong, 0);
  EXPECT_TRUE(g.FirstVersion.empty());
}

TEST(GameSaveFormat, BrokenTextThrowsWithTheFault) {
  // Faults name the place, with list positions counted from zero, so "one" is element 1. On the
  // number cases, 1e400 already fails in the parser, while 2147483648 is 2^31, one past the
  // largest 32-bit int. 18446744073709551615 is 2^64 - 1, which would become -1 if it were cut
  // down to 32 bits instead of refused.
  struct Case {
    const char* text;
    const char* fault;
  } cases[] = {
      {"", "parse"},
      {"{\"Coin\": 5", "parse"},
      {"[1, 2]", "expected an object"},
      {R"({"Coin": "lots"})", "Coin: expected a number"},
      {R"({"BoyFriendSkinBoughts": [0, "one"]})", "BoyFriendSkinBoughts: element 1"},
      {R"({"ModeSaves": [{"weekSaves": {}}]})", "ModeSaves[0].weekSaves: expected an array"},
      {R"({"CountdownLuckyDraw": 1e400})", "number overflow"},
      {R"({"Coin": 2147483648})", "Coin: number out of range"},
      {R"({"NewHotListSongs": [{"indexMode": -9e18}]})", "indexMode: number out of range"},
      {R"({"GirlFriendSkinBoughts": [18446744073709551615]})", "GirlFriendSkinBoughts: element 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)GameSave::FromJson(c.text);
      // Text that is accepted has to fail here, because the check in the catch block would not
      // run.
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
    }
  }
}

}  // namespace
