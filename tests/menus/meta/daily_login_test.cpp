/*
 * Plays the seven-day login reward screen as a player would and checks which slot can be claimed,
 * what a claim pays and how a cycle carries on over days and new years. Two saved values steer it:
 * CurrentDayLogin is the index of the next slot to claim, and CurrentDayOfWeekLogin holds, despite
 * its name, the day of the year on which the cycle started. Tests set these and the clock before
 * they open the screen, because a screen already open does not offer a newly due slot.
 */
#include <gtest/gtest.h>

#include <string>

#include "meta_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

// Indexed by slot, from 0: slot 0 is labelled "Day 1" and pays 50, slot 6 is "Day 7" and pays 500.
constexpr int kSlotCoins[] = {50, 80, 120, 160, 220, 300, 500};

class DailyLoginTest : public MetaTest {
 protected:
  static std::string Slot(int i) { return "UIRewardLogin/goSlots/SlotItem" + std::to_string(i); }
  bool Claimed(int i) const { return At(Slot(i) + "/goFade")->activeSelf(); }
  // Reads the look of the slot only. Whether it accepts a tap is asked separately in Claimable, so
  // a test can catch the two disagreeing.
  bool Lit(int i) const { return SpriteAt(Slot(i)) == "UI/DailyLogin/slot_on"; }
  /// The claimable slots, in order.
  std::vector<int> Claimable() const {
    std::vector<int> out;
    for (int i = 0; i < 7; ++i)
      if (CanTap(Slot(i))) out.push_back(i);
    return out;
  }
  /// Today is `days` after the start day of the cycle.
  void DaysSinceStart(int days) { save().CurrentDayOfWeekLogin = Now().DayOfYear() - days; }
  wallclock::LocalDateTime Now() const { return wallclock::Now(); }
  // Goes through seconds so that months and years roll over: 31 December 20:00 plus 86400 becomes
  // 1 January 20:00, which adding 1 to the day field would not give.
  void NextDay() {
    SetNow(wallclock::LocalDateTime::FromSecondsSince0001(Now().SecondsSince0001() + 86400));
  }
  /// Claims slot `i` and closes the popup and the screen, as a player does.
  void Claim(int i) {
    // Claiming raises the reward popup over the login screen, so the popup is closed first.
    Tap(Slot(i));
    Tap("UIReward/btnClose");
    Tap("UIRewardLogin/btnClose");
  }
};

TEST_F(DailyLoginTest, FirstDayOffersDayOneAndClaimingItCreditsAndSaves) {
  Open(UIIndex::UIRewardLogin);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(TextAt(Slot(i) + "/txtDay"), "Day " + std::to_string(i + 1));
    EXPECT_EQ(TextAt(Slot(i) + "/txtCoin"), std::to_string(kSlotCoins[i]));
    EXPECT_EQ(Lit(i), i == 0);
    EXPECT_FALSE(Claimed(i));
  }
  EXPECT_EQ(Claimable(), std::vector<int>{0});

  Tap(Slot(0));
  EXPECT_TRUE(Shown(UIIndex::UIReward));
  EXPECT_EQ(TextAt("UIReward/txtCoin"), "+50");
  EXPECT_EQ(save().Coin, 50);
  EXPECT_EQ(save().CurrentDayLogin, 1);
  // The test asks for no save itself, so the file holds these values only if the claim wrote them.
  const Core::GameSave onDisk = SavedFile();
  EXPECT_EQ(onDisk.Coin, 50);
  EXPECT_EQ(onDisk.CurrentDayLogin, 1);
  EXPECT_TRUE(Claimed(0));
  EXPECT_FALSE(Lit(0));
  EXPECT_TRUE(Claimable().empty()) << "day 2 waits for tomorrow";
}

TEST_F(DailyLoginTest, NextCalendarDayOffersTheNextSlot) {
  Open(UIIndex::UIRewardLogin);
  Tap(Slot(0));
  Tap("UIReward/btnClose");
  Tap("UIRewardLogin/btnClose");

  wallclock::LocalDateTime tomorrow = Today();
  tomorrow.day += 1;
  SetNow(tomorrow);
  Open(UIIndex::UIRewardLogin);
  EXPECT_EQ(Claimable(), std::vector<int>{1});
  EXPECT_TRUE(Lit(1));
  EXPECT_TRUE(Claimed(0));
  Tap(Slot(1));
  EXPECT_EQ(save().Coin, 50 + 80);
  EXPECT_EQ(save().CurrentDayLogin, 2);
}

TEST_F(DailyLoginTest, ClaimableSlotFollowsTheDaysSinceTheStart) {
  // d is the next slot to claim and e the days since the cycle started. Slot d is offered once e
  // has reached d, so {1, 0} offers nothing and {1, 1} offers slot 1. A larger e still offers just
  // that one slot, as {0, 30} shows.
  struct Case {
    int d, e;
    std::vector<int> claimable;
  };
  // In ascending d, as one player's cycle goes: the slots before d show as claimed.
  const Case cases[] = {
      {0, -1, {}},  // a cycle that starts tomorrow
      {0, 0, {0}},  {0, 30, {0}},       {1, 0, {}}, {1, 1, {1}},
      {2, 10, {2}}, {3, 69 - 360, {3}},  // started on day 360 of last year, 74 days ago
      {6, 6, {6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("d=" + std::to_string(c.d) + " e=" + std::to_string(c.e));
    save().CurrentDayLogin = c.d;
    // A negative e stores a start later in the year than today. With e = 69 - 360 = -291 on day
    // 69, the stored start is 69 + 291 = 360, which has to be read as last year, while e = -1 has
    // to be read as tomorrow.
    DaysSinceStart(c.e);
    Open(UIIndex::UIRewardLogin);
    EXPECT_EQ(Claimable(), c.claimable);
    for (int i = 0; i < c.d; ++i) EXPECT_TRUE(Claimed(i)) << i;
    Tap("UIRewardLogin/btnClose");
  }
}

TEST_F(DailyLoginTest, AfterAGapMissedSlotsComeOnePerOpening) {
  save().CurrentDayLogin = 2;
  // Ten days in, slots 2 to 6 are all due, yet each opening offers only the next one: slot 2 now,
  // slot 3 after reopening.
  DaysSinceStart(10);
  Open(UIIndex::UIRewardLogin);
  Tap(Slot(2));
  EXPECT_EQ(save().CurrentDayLogin, 3);
  EXPECT_TRUE(Claimable().empty()) << "not refreshed on the same showing";
  Tap("UIReward/btnClose");
  Tap("UIRewardLogin/btnClose");
  Open(UIIndex::UIRewardLogin);
  EXPECT_EQ(Claimable(), std::vector<int>{3});
}

TEST_F(DailyLoginTest, ACycleStartedOn26DecemberOffersItsClaimOn2January) {
  // 26 December 2026 is day 360 and 2 January 2027 is day 2, so a plain difference gives -358.
  // Counted over the 365-day year it is 7 days, enough for slot 6, which needs 6.
  save().CurrentDayOfWeekLogin = wallclock::LocalDateTime{2026, 12, 26}.DayOfYear();
  save().CurrentDayLogin = 6;  // Day 1 to Day 6 claimed up to New Year's Eve
  SetNow({2027, 1, 2, 10, 0, 0});
  Open(UIIndex::UIRewardLogin);
  EXPECT_EQ(Claimable(), std::vector<int>{6});
}

TEST_F(DailyLoginTest, AfterDaySevenTheNextCycleOffersOneClaimADayFromTomorrow) {
  // On an ordinary day and on the last day of the year.
  for (wallclock::LocalDateTime day : {Today(), wallclock::LocalDateTime{2026, 12, 31, 20}}) {
    SCOPED_TRACE(day.ToIso8601());
    SetNow(day);
    // Each round resets all the state it depends on, since the round before leaves a new cycle
    // under way and a moved clock. DaysSinceStart reads the clock, so it has to follow SetNow.
    save().CurrentDayLogin = 6;
    save().Coin = 1;
    DaysSinceStart(6);
    Open(UIIndex::UIRewardLogin);
    Claim(6);
    // After the last slot the index goes back to 0, not on to 7.
    EXPECT_EQ(save().CurrentDayLogin, 0);
    EXPECT_EQ(save().Coin, 501);
    EXPECT_EQ(SavedFile().CurrentDayLogin, 0);
    EXPECT_EQ(SavedFile().CurrentDayOfWeekLogin, save().CurrentDayOfWeekLogin);

    Open(UIIndex::UIRewardLogin);
    EXPECT_TRUE(Claimable().empty()) << "reopened the same day";
    Tap("UIRewardLogin/btnClose");
    Seconds(0.2);

    // The new cycle counts from tomorrow, so slot 0 opens only now. In the second round this step
    // also crosses into the new year.
    NextDay();
    Open(UIIndex::UIRewardLogin);
    EXPECT_EQ(Claimable(), std::vector<int>{0});
    Claim(0);
    Open(UIIndex::UIRewardLogin);
    EXPECT_TRUE(Claimable().empty()) << "one claim that day";
    Tap("UIRewardLogin/btnClose");

    NextDay();
    Open(UIIndex::UIRewardLogin);
    EXPECT_EQ(Claimable(), std::vector<int>{1});
    Tap("UIRewardLogin/btnClose");
  }
}

}  // namespace
}  // namespace tugbeat::test
