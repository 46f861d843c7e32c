/*
 * Walks the song list as a player does, by tapping its tabs, cards and menu buttons, and checks
 * the result on the screen, in the live save, in the file on disk and in the session. A tap on a
 * tab sets the cards up again from the save and the stored bests, so tests change the record first
 * and then tap to see it. Pictures, the coin text and some starts come later than the tap, so the
 * number of frames or seconds run between steps matters.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "content/catalogue/config_gameplay.h"
#include "content/save/best_results.h"
#include "content/save/save_manager.h"
#include "gameplay/link/play_rate.h"
#include "hub_fixture.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/sfx.h"

namespace tugbeat::test::hub {
namespace {

using Core::UIIndex;

constexpr int kModeZeroSongs = 19;
// Cards are numbered on across weeks: weeks 0 and 1 of this mode hold three songs each, on cards 0
// to 2 and 3 to 5, so week 2 opens on card 6.
constexpr int kStaticKiss = 6;  // mode 0, week 2, song 0: the first locked song, 100 coins

TEST_F(HubTest, TheGameOpensOnModeZeroOfTheSongList) {
  EXPECT_EQ(ShownNames(), std::vector<std::string>{"UISelectWeek"});
  EXPECT_TRUE(MenuMusicPlaying());
  // The list has 20 card objects and this mode fills 19, so the last one must be hidden.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Active(Card(i)), i < kModeZeroSongs) << "card " << i;
  EXPECT_EQ(TextAt(Card(0, "txtNameSong")), "Tutorial");
  EXPECT_EQ(TextAt(Card(3, "txtNameSong")), "Playtime") << "the cards run on across weeks";
  EXPECT_EQ(TextAt(Card(0, "txtScore")), "Score: 0");
  EXPECT_TRUE(Active("UISelectWeek/topBar/btnMode0/imgSelect"));
  EXPECT_FALSE(Active("UISelectWeek/topBar/btnMode1/imgSelect"));

  // Free songs show the play group, locked ones their price.
  EXPECT_TRUE(Active(Card(5, "goPlay")));
  EXPECT_FALSE(Active(Card(5, "goBought")));
  EXPECT_TRUE(Active(Card(kStaticKiss, "goBought")));
  EXPECT_FALSE(Active(Card(kStaticKiss, "goPlay")));
  EXPECT_EQ(TextAt(Card(kStaticKiss, "goBought/btnBuy/txtPrice")), "100");
  Core::SongItem* card = CardItem(kStaticKiss);
  EXPECT_EQ(std::tie(card->indexMod, card->indexWeek, card->indexSong, card->price),
            std::make_tuple(0, 2, 0, 100));
}

TEST_F(HubTest, TheCoinsAndThePopupFollowHalfASecondAfterShowing) {
  save().Coin = 345;
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  // Checked before any time passes: the list is shown at once, but its coin text still holds the
  // earlier amount.
  EXPECT_NE(TextAt("UISelectWeek/topBar/txtCoin"), "345");
  Seconds(0.55);
  EXPECT_EQ(TextAt("UISelectWeek/topBar/txtCoin"), "345");
  EXPECT_EQ(ShownNames(), (std::vector<std::string>{"UISelectWeek", "UINotyNewSong"}));
}

TEST_F(HubTest, ACardShowsItsPlaceholderUntilThePictureHasLoaded) {
  Tap("UISelectWeek/topBar/btnMode1");
  // No frame has run since the tap, so the picture's load is still pending.
  EXPECT_EQ(SpriteAt(Card(0, "imgIcon")), "UI/SongSelect/card_loading");
  EXPECT_FLOAT_EQ(At(Card(0, "imgIcon"))->transform().localScale.x, 0.6f);
  Frames(2);
  const auto* song = Core::ConfigGameplay::ConfigSongData(1, 0, 0);
  EXPECT_EQ(SpriteAt(Card(0, "imgIcon")), song->characterPath);
  EXPECT_FLOAT_EQ(At(Card(0, "imgIcon"))->transform().localScale.x, 0.6f) << "the scale stays";
  // The natural width of 320 is kept in sizeDelta and the 0.6 scale applies on top, so the picture
  // is drawn 192 wide.
  EXPECT_EQ(At(Card(0, "imgIcon"))->transform().sizeDelta.x, 320) << "natural size";
  // Backgrounds cycle by the song's index within its week.
  EXPECT_EQ(SpriteAt(Card(2)), "UI/SongSelect/card_frame_2");
  // Card 3 is the first song of week 1, so the frame goes back to 0 instead of on to 3.
  EXPECT_EQ(SpriteAt(Card(3)), "UI/SongSelect/card_frame_0");
}

TEST_F(HubTest, AModeWithFewerSongsHidesAndClearsTheSurplusCards) {
  Frames(2);  // mode 0's pictures are in
  // The card must hold a picture first, or finding it empty after the switch would prove nothing.
  ASSERT_NE(SpriteAt(Card(15, "imgIcon")), "");
  Tap("UISelectWeek/topBar/btnMode1");
  const int n = Core::ConfigGameplay::GetAllSongInMode(1);
  ASSERT_EQ(n, 12);
  // Twelve songs leave cards 0 to 11 on and 12 to 19 off, card 15 among them.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Active(Card(i)), i < n) << "card " << i;
  EXPECT_EQ(SpriteAt(Card(15, "imgIcon")), "") << "a hidden card drops its picture";
  EXPECT_EQ(TextAt(Card(3, "txtNameSong")), "Glitter Bomb");
  EXPECT_EQ(CardItem(3)->indexWeek, 1);
  EXPECT_FALSE(Active("UISelectWeek/topBar/btnMode0/imgSelect"));
  EXPECT_TRUE(Active("UISelectWeek/topBar/btnMode1/imgSelect"));

  Tap("UISelectWeek/topBar/btnMode2");
  EXPECT_EQ(Core::ConfigGameplay::GetAllSongInMode(2), 13);
  // Card 12 was hidden by the mode before and has to come back for the thirteenth song.
  EXPECT_TRUE(Active(Card(12)));
  EXPECT_FALSE(Active("UISelectWeek/topBar/btnMode1/imgSelect"));
}

TEST_F(HubTest, ALateLoadOfAnEarlierSetUpDoesNotReplaceTheNewPicture) {
  Tap("UISelectWeek/topBar/btnMode1");
  Tap("UISelectWeek/topBar/btnMode2");  // same frame: mode 1's loads are still pending
  // Enough frames for both sets of loads to finish; whichever ends last, the card must keep the
  // picture of its latest set-up.
  Frames(3);
  EXPECT_EQ(SpriteAt(Card(0, "imgIcon")),
            Core::ConfigGameplay::ConfigSongData(2, 0, 0)->characterPath);
}

TEST_F(HubTest, TheDifficultyArrowsWrapAtBothEnds) {
  const std::string left = Card(1, "goPlay/btnDifficultLeft");
  const std::string right = Card(1, "goPlay/btnDifficultRight");
  const std::string label = Card(1, "goPlay/imgDifficult");
  EXPECT_EQ(SpriteAt(label), "UI/Difficulty/label_easy");
  // The indices run 0 easy, 1 normal, 2 hard, so a step left from 0 lands on 2 and a step right
  // from 2 lands on 0.
  Tap(left);
  EXPECT_EQ(SpriteAt(label), "UI/Difficulty/label_hard");
  EXPECT_EQ(CardItem(1)->indexDifficult, 2);
  Tap(right);
  EXPECT_EQ(SpriteAt(label), "UI/Difficulty/label_easy");
  Tap(right);
  EXPECT_EQ(SpriteAt(label), "UI/Difficulty/label_normal");
  // Tapping the tab that is already chosen still sets its cards up again, which other tests here
  // use as a refresh.
  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_EQ(CardItem(1)->indexDifficult, 0) << "every set-up starts on the first label";
}

// The card's score is the best win at the difficulty it shows, with the best grade and accuracy;
// a save from before bests were kept per difficulty shows its one stored score.
TEST_F(HubTest, TheCardShowsTheBestOfTheChosenDifficulty) {
  Core::SongItem& card = *CardItem(1);
  const int week = card.indexWeek, song = card.indexSong;
  // The song's single stored score, with no best kept for any difficulty yet.
  save().ModeSaves[0].weekSaves[week].songSaves[song].score = 300;
  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 300");
  Core::BestResults::Offer(0, week, song, 0, {500, 5, 0, 5, 0, 0});
  Core::BestResult hard{900, 9, 0, 9, 0, 0};
  hard.accuracy = 92.5f;
  hard.fullCombo = true;
  Core::BestResults::Offer(0, week, song, 2, hard);
  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 500");
  Tap(Card(1, "goPlay/btnDifficultRight"));
  // The stored 300 no longer stands in once the song has bests of its own; a difficulty without a
  // win shows 0.
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 0") << "no win at normal yet";
  Tap(Card(1, "goPlay/btnDifficultRight"));
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 900  A FC 92.50%");
  EXPECT_EQ(TextAt(Card(0, "txtScore")), "Score: 0") << "another song's bests stay its own";
  // A lower score with a better accuracy keeps the score and raises the grade to beat.
  Core::BestResult later{800, 8, 1, 8, 0, 0};
  later.accuracy = 96;
  // Offer returns false because 800 does not beat 900, yet it still merges the better accuracy
  // into the kept best. The full combo comes from the earlier win, since this result does not set
  // it.
  EXPECT_FALSE(Core::BestResults::Offer(0, week, song, 2, later));
  Tap("UISelectWeek/topBar/btnMode0");
  // The refresh put the card back on easy, so one step left wraps to hard.
  Tap(Card(1, "goPlay/btnDifficultLeft"));
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 900  S FC 96.00%");
}

// The rate is stepped on the card, 0.05x a step within 0.5x to 2.0x, and the card shows the
// best kept at that rate; the battle started from the card plays at it.
TEST_F(HubTest, TheRateArrowsStepTheRateAndShowItsBest) {
  Core::SongItem& card = *CardItem(1);
  // The rate is part of the key, as a percentage: 90 is 0.90x, and its best is kept apart from the
  // one at normal speed.
  Core::BestResults::Offer(
      Core::BestResults::AtRate(Core::BestResults::SongKey(0, card.indexWeek, card.indexSong, 0),
                                90),
      {700, 7, 0, 7, 0, 0});
  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_EQ(TextAt(Card(1, "goPlay/txtRate")), "1.00x");
  Tap(Card(1, "goPlay/btnRateDown"));
  Tap(Card(1, "goPlay/btnRateDown"));
  EXPECT_EQ(TextAt(Card(1, "goPlay/txtRate")), "0.90x");
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 700");
  // From 0.90x to 2.00x takes 22 steps of 0.05x; the other 18 presses must leave the rate at its
  // limit.
  for (int i = 0; i < 40; ++i) Tap(Card(1, "goPlay/btnRateUp"));
  EXPECT_EQ(TextAt(Card(1, "goPlay/txtRate")), "2.00x") << "kept within 2.0x";
  EXPECT_EQ(TextAt(Card(1, "txtScore")), "Score: 0");
  // Pressed only where the audio engine can keep the pitch; elsewhere the choice stays off, and
  // the comparison at the end holds either way.
  if (eng::CanKeepPitch()) {
    Tap(Card(1, "goPlay/btnKeepPitch"));
    EXPECT_EQ(TextAt(Card(1, "goPlay/btnKeepPitch/Text")), "Pitch: kept");
  }
  Tap(Card(1, "goPlay/btnPlay"));
  EXPECT_EQ(Core::PlayRate::Chosen().percent, 200);
  EXPECT_EQ(Core::PlayRate::Chosen().keepPitch, eng::CanKeepPitch());
}

TEST_F(HubTest, BuyingWithExactlyEnoughCoinsUnlocksAndSavesAtOnce) {
  // Exactly the price of the card, so the purchase must accept equality and leave 0.
  save().Coin = 100;
  Tap(Card(kStaticKiss, "goBought/btnBuy"));
  EXPECT_EQ(save().Coin, 0);
  EXPECT_TRUE(Active(Card(kStaticKiss, "goPlay")));
  EXPECT_FALSE(Active(Card(kStaticKiss, "goBought")));
  EXPECT_EQ(TextAt("UISelectWeek/topBar/txtCoin"), "0");
  // Read back from disk straight after the tap, with no frame run and no quit, so the purchase
  // itself must have caused the write.
  const Core::GameSave onDisk = SavedFile();
  EXPECT_EQ(onDisk.Coin, 0);
  EXPECT_TRUE(onDisk.ModeSaves[0].weekSaves[2].songSaves[0].isBought);

  Tap("UISelectWeek/topBar/btnMode0");
  EXPECT_TRUE(Active(Card(kStaticKiss, "goPlay"))) << "a purchase is permanent";
}

TEST_F(HubTest, BuyingWithoutEnoughCoinsDoesNothing) {
  save().Coin = 99;
  // The 99 coins are in memory alone at this point, so a stray write would carry them to disk and
  // break the comparison at the end.
  const Core::GameSave before = SavedFile();
  Tap(Card(kStaticKiss, "goBought/btnBuy"));
  EXPECT_EQ(save().Coin, 99);
  EXPECT_TRUE(Active(Card(kStaticKiss, "goBought")));
  EXPECT_FALSE(save().ModeSaves[0].weekSaves[2].songSaves[0].isBought);
  EXPECT_EQ(SavedFile(), before) << "nothing was written";
}

// On the desktop the save is written from a thread of its own: a player who buys a song and
// quits at once still finds it bought, and the quit's own write lands after the purchase's.
TEST_F(HubTest, AQuitRightAfterAPurchaseWritesThePurchase) {
  auto* saves = Core::SaveManager::Instance();
  // Puts saving on its own thread; without it no write could still be under way when the quit
  // comes.
  saves->saveWriter.SetBackground(true);
  const auto mainThread = std::this_thread::get_id();
  // Atomic because the hook counts on the writing thread while the test reads on the main one.
  std::atomic<int> offMain{0};
  // A slow disk: the purchase is still being written when the quit comes.
  saves->writeHooks.beforeRename = [&](const std::string&) {
    if (std::this_thread::get_id() != mainThread) ++offMain;
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  };
  save().Coin = 100;
  Tap(Card(kStaticKiss, "goBought/btnBuy"));
  // The quit has to see the pending write through before it returns, as the file is read right
  // after it.
  runtime_->Quit();
  // Shows that the writing thread was really used. It is a lower bound, because the quit's own
  // write may run there too.
  EXPECT_GE(offMain.load(), 1);
  const Core::GameSave onDisk = SavedFile();
  EXPECT_TRUE(onDisk.ModeSaves[0].weekSaves[2].songSaves[0].isBought);
  EXPECT_EQ(onDisk.Coin, 0);
  EXPECT_TRUE(onDisk.isFirstOpen) << "the quit's write is the last one";
  // The hook holds references to locals of this test, while the save manager is reached through a
  // shared instance, so it is removed before they go out of scope.
  saves->writeHooks.beforeRename = nullptr;
}

TEST_F(HubTest, APurchaseThatCannotBeWrittenStaysInTheRecord) {
  save().Coin = 100;
  // Fails the write just before its rename step. The purchase must stand in memory, with the error
  // logged and the coin text updated, and the exception must not escape the tap.
  Core::SaveManager::Instance()->writeHooks.beforeRename = [](const std::string&) {
    throw std::runtime_error("disk full");
  };
  LogCapture logs;
  Tap(Card(kStaticKiss, "goBought/btnBuy"));
  EXPECT_TRUE(save().ModeSaves[0].weekSaves[2].songSaves[0].isBought);
  EXPECT_TRUE(logs.Contains("disk full"));
  EXPECT_EQ(TextAt("UISelectWeek/topBar/txtCoin"), "0");
}

TEST_F(HubTest, PlayHidesTheListAndStartsTheChosenDifficulty) {
  // Cleared because a first-open save puts an interstitial between the tap and the start.
  save().isFirstOpen = false;
  Tap(Card(4, "goPlay/btnDifficultRight"));
  Tap(Card(4, "goPlay/btnPlay"));
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  EXPECT_EQ(std::tie(gm()->Song().indexMod, gm()->Song().indexWeek, gm()->Song().indexSongOfWeek),
            std::make_tuple(0, 1, 1));
  EXPECT_EQ(gm()->Song().difficult, Core::Difficult::Normal);
  EXPECT_FALSE(MenuMusicPlaying()) << "all sound stops";
  // Waits at most 600 frames, ten seconds at 60 a second, and stops at Ready so that the state is
  // caught before play begins.
  for (int i = 0; i < 600 && gm()->State() != Core::GameState::Ready; ++i) Frames(1);
  EXPECT_EQ(gm()->State(), Core::GameState::Ready) << "the countdown runs";
}

TEST_F(HubTest, OnAFirstOpenSaveThePlayWaitsForTheInterstitial) {
  ASSERT_TRUE(save().isFirstOpen);
  HubAds& ads = UseAds();
  Tap(Card(1, "goPlay/btnPlay"));
  ASSERT_EQ(ads.interstitials, std::vector<std::string>{""});
  EXPECT_TRUE(Shown(UIIndex::UISelectWeek)) << "the list stays until the advert closes";
  // The start hangs on the advert's close callback and runs inside it, so no frame is needed
  // before the checks.
  ads.CloseInterstitial();
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  EXPECT_EQ(gm()->Song().indexSongOfWeek, 1);
}

TEST_F(HubTest, ALockedSongPlaysOnceThroughARewardedAdvertWithAdvertsOff) {
  Tap("UISelectWeek/topBar/btnMode1");
  Tap(Card(4, "goBought/btnAds"));  // mode 1, week 1, song 1
  // No test network is installed, so the reward comes at once, and a mode 1 song starts without
  // the delay that mode 0 has.
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  EXPECT_EQ(std::tie(gm()->Song().indexMod, gm()->Song().indexWeek, gm()->Song().indexSongOfWeek),
            std::make_tuple(1, 1, 1));
  EXPECT_FALSE(save().ModeSaves[1].weekSaves[1].songSaves[1].isBought) << "it stays locked";
  EXPECT_TRUE(MenuMusicPlaying()) << "the advert path does not stop the sound";
}

TEST_F(HubTest, AModeZeroAdvertPlayStartsHalfASecondLater) {
  HubAds& ads = UseAds();
  Tap(Card(kStaticKiss, "goBought/btnAds"));
  ASSERT_EQ(ads.rewarded, std::vector<std::string>{"play_song"});
  Seconds(1);
  EXPECT_TRUE(Shown(UIIndex::UISelectWeek)) << "no reward yet: nothing happens";
  ads.EarnReward();
  // 0.45 s and then 0.1 s more put one check on each side of the half-second delay.
  Seconds(0.45);
  EXPECT_TRUE(Shown(UIIndex::UISelectWeek));
  Seconds(0.1);
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek));
  EXPECT_EQ(std::tie(gm()->Song().indexMod, gm()->Song().indexWeek, gm()->Song().indexSongOfWeek),
            std::make_tuple(0, 2, 0));
}

TEST_F(HubTest, EachMenuButtonOpensItsScreen) {
  struct Case {
    const char* button;
    UIIndex screen;
  } cases[] = {
      {"topBar/btnOption", UIIndex::UIOption},
      {"topBar/btnRate", UIIndex::UIRate},
      {"bottomBar/btnRewardLogin", UIIndex::UIRewardLogin},
      {"bottomBar/btnLuckyDraw", UIIndex::UILuckyDraw},
  };
  for (const auto& c : cases) {
    // Counted afresh for each button, so a click still sounding from the one before cannot pass
    // for this one's.
    const int before = eng::sfx::PlayingCount();
    Tap(std::string("UISelectWeek/") + c.button);
    EXPECT_TRUE(Shown(c.screen)) << c.button;
    EXPECT_TRUE(Shown(UIIndex::UISelectWeek)) << c.button << " opens over the list";
    EXPECT_GT(eng::sfx::PlayingCount(), before) << c.button << " clicks";
    screens()->HideUI(c.screen);
  }
  // Kept out of the table because this button hides the list, which the loop expects to stay
  // shown.
  Tap("UISelectWeek/bottomBar/btnSkin");
  EXPECT_TRUE(Shown(UIIndex::UISkin));
  EXPECT_FALSE(Shown(UIIndex::UISelectWeek)) << "the skin shop replaces the list";
}

TEST_F(HubTest, TheRatingButtonShowsThePopupOnlyOnce) {
  Tap("UISelectWeek/bottomBar/btnRating");
  EXPECT_TRUE(Shown(UIIndex::UIRate));
  // The first tap clears this flag in the save, and the second finds it cleared and opens nothing.
  EXPECT_FALSE(save().ShowRatingNewHot);
  screens()->HideUI(UIIndex::UIRate);
  Tap("UISelectWeek/bottomBar/btnRating");
  EXPECT_FALSE(Shown(UIIndex::UIRate));
}

TEST_F(HubTest, TheHapticsButtonFlipsTheSettingAndItsIcon) {
  ASSERT_TRUE(save().VibrateOn);
  EXPECT_EQ(SpriteAt("UISelectWeek/topBar/btnVibrate"), "UI/Common/icon_vibrate_on");
  Tap("UISelectWeek/topBar/btnVibrate");
  EXPECT_FALSE(save().VibrateOn);
  EXPECT_EQ(SpriteAt("UISelectWeek/topBar/btnVibrate"), "UI/Common/icon_vibrate_off");
  Tap("UISelectWeek/topBar/btnClose");  // shown afresh: the icon follows the save
  EXPECT_EQ(SpriteAt("UISelectWeek/topBar/btnVibrate"), "UI/Common/icon_vibrate_off");
  EXPECT_EQ(ShownNames(), std::vector<std::string>{"UISelectWeek"});
}

TEST_F(HubTest, ThePreviewsWearTheChosenSkins) {
  auto controllerName = [this](const char* path) {
    auto* animator = At(path)->GetComponent<eng::Animator>();
    // An animator without a controller gives an empty name, so the comparison fails with a
    // readable message instead of a crash.
    return animator->runtimeAnimatorController ? animator->runtimeAnimatorController->name : "";
  };
  EXPECT_EQ(controllerName("UISelectWeek/topBar/imgBoy"), "Boy_0");
  EXPECT_EQ(controllerName("UISelectWeek/topBar/imgGirl"), "Girl_0");
  save().CurrentIndexBoy = 3;
  save().CurrentIndexGirl = 2;
  // Showing the list again makes the previews read the skin indices from the save.
  Tap("UISelectWeek/bottomBar/btnSelectWeek");
  EXPECT_EQ(controllerName("UISelectWeek/topBar/imgBoy"), "Boy_3");
  EXPECT_EQ(controllerName("UISelectWeek/topBar/imgGirl"), "Girl_2");
}

TEST_F(HubTest, TheSpinBadgeAppearsOnTheFrameTheFreeSpinIsDue) {
  save().CountdownLuckyDraw = wallclock::SecondsSince0001() + 0.5;
  // One frame lets the hub take the new due time into timerCountdown before the loop reads it.
  Frames(1);
  EXPECT_FALSE(Active("UISelectWeek/bottomBar/btnLuckyDraw/notifySpin"));
  int frames = 0;
  // The cap of 120 frames ends the loop even if the countdown never runs out.
  while (hub()->timerCountdown > 0 && frames < 120) {
    EXPECT_FALSE(Active("UISelectWeek/bottomBar/btnLuckyDraw/notifySpin"));
    Frames(1);
    ++frames;
  }
  EXPECT_TRUE(Active("UISelectWeek/bottomBar/btnLuckyDraw/notifySpin"));
  // Half a second at 60 frames a second is 30; the margin of 2 covers the frame run before the
  // loop and rounding.
  EXPECT_NEAR(frames, 30, 2);
}

TEST_F(HubTest, TheLoginBadgeShowsWhileTodaysRewardWaits) {
  // A new save: the first day's reward waits.
  EXPECT_TRUE(Active("UISelectWeek/bottomBar/btnRewardLogin/notifyReward"));
  save().CurrentDayLogin = 1;  // claimed
  Frames(1);
  EXPECT_FALSE(Active("UISelectWeek/bottomBar/btnRewardLogin/notifyReward"));
  wallclock::StartAt({2026, 12, 24, 9, 0, 0});  // the next day
  Frames(1);
  EXPECT_TRUE(Active("UISelectWeek/bottomBar/btnRewardLogin/notifyReward"));
  // The day of the year drops from 358 to 5 here, so a test for a larger day number than the last
  // would miss the waiting reward.
  wallclock::StartAt({2027, 1, 5, 9, 0, 0});  // missed days, across the new year
  Frames(1);
  EXPECT_TRUE(Active("UISelectWeek/bottomBar/btnRewardLogin/notifyReward"));
  save().CurrentDayLogin = 0;
  // 5 January is day 5 of the year, so 6 is tomorrow and nothing can be claimed today.
  save().CurrentDayOfWeekLogin = 6;  // a new cycle that starts tomorrow
  Frames(1);
  EXPECT_FALSE(Active("UISelectWeek/bottomBar/btnRewardLogin/notifyReward"));
}

TEST_F(HubTest, TheScrollArrowsPageThroughTheCards) {
  eng::GameObject* content = At("UISelectWeek/listSongs/Content");
  Tap("UISelectWeek/bottomBar/btnScrollUp");
  EXPECT_EQ(content->transform().anchoredPosition.y, 0) << "already at the first card";
  // More presses than the list is long, so the last ones must stop at the end.
  for (int i = 0; i < 10; ++i) Tap("UISelectWeek/bottomBar/btnScrollDown");
  Frames(1);
  const float end = content->transform().anchoredPosition.y;
  // 19 cards of 260 make 4940, less the window's 1280 gives 3660.
  EXPECT_EQ(end, 19 * 260 - 1280) << "the last card ends at the window's bottom";
  Tap("UISelectWeek/topBar/btnMode1");
  Frames(1);
  // Mode 1's 12 cards end at 1840, so the old position of 3660 would lie past its last card.
  EXPECT_EQ(content->transform().anchoredPosition.y, 0) << "another tab opens on its first card";
}

}  // namespace
}  // namespace tugbeat::test::hub
