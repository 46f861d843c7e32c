/*
 * Spins the prize wheel and checks that the popup, the coins in the save and its file, the angle
 * of the wheel and the free-spin countdown agree. CountdownLuckyDraw is not a duration but the
 * moment the next free spin is due, in the same seconds as wallclock::SecondsSince0001, so it
 * keeps its meaning while the screen is closed. A free spin moves it, an advert spin does not. The
 * tests do not choose the prize: they wait for the popup, read the prize back from its text and
 * hold the rest against it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "menus/lucky_draw/ui_lucky_draw.h"
#include "meta_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;
using Core::UILuckyDraw;

// Indexed by wheel segment, 60 degrees each. The amounts have to stay distinct, because PrizeIndex
// finds the segment from the amount alone.
constexpr int kSegmentCoins[] = {25, 50, 75, 100, 250, 500};

class LuckyDrawTest : public MetaTest {
 protected:
  // The angle is not wrapped to one turn: after a spin it reads -3630 or lower.
  float WheelAngle() const { return At("UILuckyDraw/imgDraw")->transform().localEulerAngles.z; }
  /// Frames until the reward popup shows; false after `seconds`.
  bool RunUntilReward(double seconds = 8) {
    // Counts 60 frames to the second, so the default 8 seconds are at most 480 frames. A popup
    // that is already up returns true before any frame runs.
    for (int i = 0; i < seconds * 60; ++i) {
      if (Shown(UIIndex::UIReward)) return true;
      Frames(1);
    }
    return Shown(UIIndex::UIReward);
  }
  // Gives -1 when the popup's text matches no segment, so callers check for that before they use
  // the result as an index.
  int PrizeIndex() const {
    const std::string shown = TextAt("UIReward/txtCoin");
    for (int i = 0; i < 6; ++i)
      if (shown == "+" + std::to_string(kSegmentCoins[i])) return i;
    return -1;
  }
};

TEST_F(LuckyDrawTest, NewSaveOpensWithAFreeSpinAndLabelledWheel) {
  Open(UIIndex::UILuckyDraw);
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "FREE");
  EXPECT_TRUE(CanTap("UILuckyDraw/btnFree"));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(TextAt("UILuckyDraw/imgDraw/txtCoin" + std::to_string(i)),
              std::to_string(kSegmentCoins[i]));
  // The resting angle, half a segment into segment 0.
  EXPECT_FLOAT_EQ(WheelAngle(), -30);
}

// The reward popup shows over the wheel: its CLAIM must not sit on the spin buttons.
TEST_F(LuckyDrawTest, TheClaimButtonIsClearOfTheSpinButtons) {
  Open(UIIndex::UILuckyDraw);
  Tap("UILuckyDraw/btnFree");
  ASSERT_TRUE(RunUntilReward());
  const eng::Rect claim = At("UIReward/btnClose")->transform().CanvasRect();
  for (const char* spin : {"UILuckyDraw/btnFree", "UILuckyDraw/btnAds"}) {
    const eng::Rect r = At(spin)->transform().CanvasRect();
    // Only height counts: the buttons must lie wholly above or below each other, and touching
    // edges are allowed.
    EXPECT_TRUE(claim.y >= r.y + r.height || r.y >= claim.y + claim.height) << spin;
  }
}

TEST_F(LuckyDrawTest, FreeSpinTurnsToThePrizeCreditsItAndRestartsTheTimer) {
  Open(UIIndex::UILuckyDraw);
  const double spunAt = wallclock::SecondsSince0001();
  Tap("UILuckyDraw/btnFree");
  // 7199 seconds is one second short of two hours, counted from the tap and not from the end of
  // the spin.
  EXPECT_NEAR(save().CountdownLuckyDraw, spunAt + 7199, 1e-3);
  EXPECT_FALSE(CanTap("UILuckyDraw/btnFree"));

  Seconds(3.4);  // the shortest spin is 3.5 s, and the popup waits a second more
  EXPECT_FALSE(Shown(UIIndex::UIReward));
  ASSERT_TRUE(RunUntilReward());
  const double popupAfter = wallclock::SecondsSince0001() - spunAt;
  // The bounds are the spin's 3.5 to 5 seconds plus the one-second wait before the popup, with
  // three frames of slack at either end.
  EXPECT_GE(popupAfter, 4.5 - 0.05);
  EXPECT_LE(popupAfter, 6.0 + 0.05);

  const int prize = PrizeIndex();
  ASSERT_GE(prize, 0) << TextAt("UIReward/txtCoin");
  EXPECT_FLOAT_EQ(WheelAngle(), UILuckyDraw::EndAngle(prize));
  // Ten full turns, then the middle of the prize's segment: prize 2 ends at -(3600 + 120 + 30) =
  // -3750.
  EXPECT_FLOAT_EQ(UILuckyDraw::EndAngle(prize), -(3600 + 60 * prize + 30.0f));
  EXPECT_EQ(save().Coin, kSegmentCoins[prize]);
  EXPECT_EQ(SavedFile().Coin, kSegmentCoins[prize]);
  // The label starts from the full time when the popup shows, although the saved moment has been
  // running since the tap some 5 seconds earlier.
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "1:59:59");
  EXPECT_FALSE(CanTap("UILuckyDraw/btnFree"));

  // Reopened a minute after the spin, the saved moment decides.
  Tap("UIReward/btnClose");
  Tap("UILuckyDraw/btnClose");
  while (wallclock::SecondsSince0001() < spunAt + 59.5) Frames(1);
  Open(UIIndex::UILuckyDraw);
  // About 59.5 seconds after the tap, 7199 - 59.5 = 7139.5 seconds remain, and the fraction is
  // dropped. A label carried on from the popup would show several seconds more.
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "1:58:59");
  EXPECT_FALSE(CanTap("UILuckyDraw/btnFree"));
}

TEST(LuckyDrawCountdown, FormatsHoursMinutesSeconds) {
  // Fractions are cut, not rounded: 3725.5 is 1 hour, 2 minutes and 5.5 seconds and shows 05.
  // Hours are not padded and may take two digits.
  const std::pair<double, const char*> cases[] = {
      {7199, "1:59:59"}, {3725.5, "1:02:05"}, {59.9, "0:00:59"},
      {0.4, "0:00:00"},  {36000, "10:00:00"},
  };
  for (auto [seconds, text] : cases)
    EXPECT_EQ(UILuckyDraw::FormatCountdown(seconds), text) << seconds;
}

TEST_F(LuckyDrawTest, OnScreenCountdownRunsDownToFree) {
  save().CountdownLuckyDraw = wallclock::SecondsSince0001() + 2.5;
  Open(UIIndex::UILuckyDraw);
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "0:00:02");
  EXPECT_FALSE(CanTap("UILuckyDraw/btnFree"));
  // From 2.5 seconds this leaves 1.5, shown as 1. The next 1.6 seconds take it just past zero,
  // where the label turns to FREE and the button opens without reopening the screen.
  Seconds(1);
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "0:00:01");
  Seconds(1.6);
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "FREE");
  EXPECT_TRUE(CanTap("UILuckyDraw/btnFree"));
}

TEST_F(LuckyDrawTest, AdvertSpinLeavesTheFreeSpinTimerAlone) {
  MetaAdsNetwork& ads = UseScriptedAds();
  const double next = wallclock::SecondsSince0001() + 3725.5;
  save().CountdownLuckyDraw = next;
  Open(UIIndex::UILuckyDraw);
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown"), "1:02:05");
  Tap("UILuckyDraw/btnAds");
  EXPECT_EQ(ads.rewarded, std::vector<std::string>{""});
  ASSERT_TRUE(RunUntilReward());
  const int prize = PrizeIndex();
  ASSERT_GE(prize, 0);
  EXPECT_EQ(save().Coin, kSegmentCoins[prize]);
  // Compared exactly: an advert spin must not write this moment at all.
  EXPECT_EQ(save().CountdownLuckyDraw, next);
  // Still counting down from 1:02:05, not restarted at 1:59:59.
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown").substr(0, 4), "1:01");
  EXPECT_FALSE(CanTap("UILuckyDraw/btnFree"));
}

TEST_F(LuckyDrawTest, OverlappingSpinsEachPayTheirOwnPrizeAndKeepTheirKind) {
  Open(UIIndex::UILuckyDraw);
  Tap("UILuckyDraw/btnFree");
  Seconds(0.5);
  Tap("UILuckyDraw/btnAds");  // adverts are off: granted at once, while the wheel still turns

  std::vector<std::string> popups;
  int coins = 0;
  for (int i = 0; i < 8 * 60; ++i) {
    Frames(1);
    // A payment shows as a change in coins since the last frame. The popup is read in that same
    // frame, before the other spin can change its text, so each amount is matched with its own
    // popup.
    if (save().Coin != coins) {
      popups.push_back(TextAt("UIReward/txtCoin"));
      EXPECT_EQ(popups.back(), "+" + std::to_string(save().Coin - coins));
      coins = save().Coin;
    }
  }
  EXPECT_EQ(popups.size(), 2u);
  // Whichever popup came last, the free spin's one restarted the on-screen countdown.
  EXPECT_EQ(TextAt("UILuckyDraw/txtCountdown").substr(0, 4), "1:59");
  EXPECT_FALSE(CanTap("UILuckyDraw/btnFree"));
}

TEST_F(LuckyDrawTest, NoAdvertNoSpin) {
  MetaAdsNetwork& ads = UseScriptedAds();
  // The advert is asked for but gives no reward. The 7 seconds waited below outlast the longest
  // spin and its popup, so a spin started by mistake would show.
  ads.grantReward = false;
  Open(UIIndex::UILuckyDraw);
  Tap("UILuckyDraw/btnAds");
  EXPECT_FALSE(RunUntilReward(7));
  EXPECT_EQ(save().Coin, 0);
  EXPECT_FLOAT_EQ(WheelAngle(), -30);
}

// Closed while the wheel turns, or in the second before the popup: the prize is paid at the
// close, once, and written at once; the free spin stays used.
TEST_F(LuckyDrawTest, ClosingBeforeTheRewardStillPaysThatSpinOnce) {
  // After 1 second the wheel is still turning, as the shortest spin takes 3.5. 4.4 seconds is just
  // short of the earliest popup at 4.5.
  for (const double closeAfter : {1.0, 4.4}) {
    SCOPED_TRACE(closeAfter);
    save().Coin = 0;
    // A moment long past makes the free spin available again in each round.
    save().CountdownLuckyDraw = 0;
    Open(UIIndex::UILuckyDraw);
    const double spunAt = wallclock::SecondsSince0001();
    Tap("UILuckyDraw/btnFree");
    Seconds(closeAfter);
    ASSERT_FALSE(Shown(UIIndex::UIReward));
    Tap("UILuckyDraw/btnClose");
    // Read straight after the close, with no wait, so the prize has to be paid by the close
    // itself.
    const int paid = save().Coin;
    EXPECT_NE(std::find(std::begin(kSegmentCoins), std::end(kSegmentCoins), paid),
              std::end(kSegmentCoins))
        << paid;
    EXPECT_EQ(SavedFile().Coin, paid);
    EXPECT_NEAR(save().CountdownLuckyDraw, spunAt + 7199, 1e-3) << "the free spin was used";
    // Waits past the time the popup would have come, so that a spin still running after the close
    // would be caught paying twice.
    EXPECT_FALSE(RunUntilReward(8));
    Open(UIIndex::UILuckyDraw);  // reopened: at rest, nothing more to pay
    EXPECT_FALSE(RunUntilReward(7));
    EXPECT_EQ(save().Coin, paid);
    EXPECT_FLOAT_EQ(WheelAngle(), -30);
    Tap("UILuckyDraw/btnClose");
  }
}

}  // namespace
}  // namespace tugbeat::test
