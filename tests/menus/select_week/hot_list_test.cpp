/*
 * Checks how the daily hot list is drawn, shown, renewed and kept. The fixture has already opened
 * the song list when a test begins, so the day's draw is in save() from the start. From there the
 * tests either tap tabs and compare the cards with that saved list, or move the clock and tap
 * btnSelectWeek, which makes the screen look at the date again. Moving the clock alone is not what
 * they rely on: the tap has to follow it.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "content/catalogue/config_gameplay.h"
#include "hub_fixture.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"

namespace tugbeat::test::hub {
namespace {

using Key = std::tuple<int, int, int>;

// Repeated songs fall together in the set, so its size shows them: twenty entries with one song
// twice give 19 keys.
std::set<Key> Keys(const std::vector<Core::HotNewSong>& list) {
  std::set<Key> keys;
  for (const auto& h : list) keys.insert({h.indexMode, h.indexWeek, h.indexSong});
  return keys;
}

TEST_F(HubTest, TheFirstVisitOfTheDayDrawsTwentyDistinctSongsOutsideModeZero) {
  EXPECT_EQ(save().CurrentDay, kToday);
  const auto& list = save().NewHotListSongs;
  ASSERT_EQ(list.size(), 20u);
  EXPECT_EQ(Keys(list).size(), 20u) << "no song twice";
  for (const auto& h : list) {
    EXPECT_NE(h.indexMode, 0);
    // Each index triple must lead to a song in the catalogue, as the hot tab takes the card's
    // title from there.
    EXPECT_NE(Core::ConfigGameplay::ConfigSongData(h.indexMode, h.indexWeek, h.indexSong), nullptr);
  }
}

TEST_F(HubTest, TheHotTabShowsTheListInOrderOnTwentyCards) {
  Tap("UISelectWeek/topBar/btnMode1");  // fewer cards than the list needs
  Tap("UISelectWeek/topBar/btnNewHot");
  // Stops the test at a missing card, since the loop below uses each card's item without a null
  // check.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Active(Card(i))) << "card " << i;
  const auto& list = save().NewHotListSongs;
  for (int j = 0; j < 20; ++j) {
    const Core::SongItem* card = CardItem(j);
    EXPECT_EQ(std::tie(card->indexMod, card->indexWeek, card->indexSong),
              std::tie(list[j].indexMode, list[j].indexWeek, list[j].indexSong));
    EXPECT_EQ(TextAt(Card(j, "txtNameSong")),
              Core::ConfigGameplay::ConfigSongData(list[j].indexMode, list[j].indexWeek,
                                                   list[j].indexSong)
                  ->nameSong);
  }
}

// The highlight follows the tab the player chose, and each tab opens on its first card.
TEST_F(HubTest, TheChosenTabShowsSelectedAndOpensAtTheTop) {
  const std::string hot = "UISelectWeek/topBar/btnNewHot/imgSelect";
  auto mode = [](int m) {
    return "UISelectWeek/topBar/btnMode" + std::to_string(m) + "/imgSelect";
  };
  // Reads the column's position anew on each call: 0 with the first card at the top, more once the
  // list is scrolled down.
  auto column = [&] {
    return At("UISelectWeek/listSongs/Content")->transform().anchoredPosition.y;
  };
  EXPECT_TRUE(Active(mode(0)));
  EXPECT_FALSE(Active(hot));

  // Scrolled away first, otherwise the 0 expected after the tab change would hold even if the tab
  // left the column alone.
  Tap("UISelectWeek/bottomBar/btnScrollDown");
  Frames(1);
  ASSERT_GT(column(), 0.0f);
  Tap("UISelectWeek/topBar/btnNewHot");
  Frames(1);
  EXPECT_TRUE(Active(hot));
  for (int m = 0; m < 3; ++m) EXPECT_FALSE(Active(mode(m))) << "mode " << m;
  EXPECT_EQ(column(), 0.0f) << "the hot list opens on its first card";

  Tap("UISelectWeek/bottomBar/btnScrollDown");
  Frames(1);
  ASSERT_GT(column(), 0.0f);
  Tap("UISelectWeek/topBar/btnMode2");
  Frames(1);
  EXPECT_TRUE(Active(mode(2)));
  EXPECT_FALSE(Active(hot));
  EXPECT_FALSE(Active(mode(0)));
  EXPECT_EQ(column(), 0.0f);
}

TEST_F(HubTest, TheListChangesOnANewDayAndOnlyThen) {
  // A copy, not a reference: the redraw changes the list inside save(), and a reference would then
  // compare it with itself.
  const auto first = save().NewHotListSongs;
  wallclock::StartAt({2026, 12, 23, 23, 59, 0});
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  EXPECT_EQ(save().NewHotListSongs, first) << "same day: unchanged";

  // Two minutes after the earlier time but past midnight, so it is the date that counts and not
  // the hours gone by.
  wallclock::StartAt({2026, 12, 24, 0, 1, 0});
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  EXPECT_EQ(save().CurrentDay, kToday + 1);
  EXPECT_EQ(save().NewHotListSongs.size(), 20u);
  EXPECT_NE(save().NewHotListSongs, first);
}

TEST_F(HubTest, TheSameDayOfAnotherYearCountsAsTheSameDay) {
  const auto first = save().NewHotListSongs;
  // CurrentDay is a day number without its year, so exactly a year later it still matches and the
  // list stays.
  wallclock::StartAt({2027, 12, 23, 12, 0, 0});  // also day 357
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  EXPECT_EQ(save().NewHotListSongs, first);
}

TEST_F(HubTest, TheDrawFollowsTheRunsSeed) {
  Core::GameSave a, b;
  wallclock::Random::Reseed(7);
  Core::UISelectWeek::BuildNewHotList(a);
  // Seeded again before the second draw; without this it would go on from where the first left the
  // sequence and pick other songs.
  wallclock::Random::Reseed(7);
  Core::UISelectWeek::BuildNewHotList(b);
  EXPECT_EQ(a.NewHotListSongs, b.NewHotListSongs);
}

TEST_F(HubTest, TheHotListSurvivesARestart) {
  const auto first = save().NewHotListSongs;
  Seconds(11);  // the autosave
  Restart();
  // The clock is set to the same day before the scene loads; on a different day number the list
  // would be drawn anew and the comparison would fail.
  wallclock::StartAt(Today());
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  EXPECT_EQ(save().NewHotListSongs, first);
}

}  // namespace
}  // namespace tugbeat::test::hub
