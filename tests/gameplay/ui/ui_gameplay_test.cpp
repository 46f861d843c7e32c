/*
 * Checks the gameplay panel from the outside: a test shows it through the manager, feeds it keys,
 * touches or direct calls, runs frames, and then looks at sprites, texts and what the fake session
 * recorded. Each picture is a named stand-alone sprite, so a check compares names instead of
 * pixels. Show must come first, because it picks the scroll direction, sets the bar and starts the
 * countdown. Time moves only when a test runs frames or seconds, which makes the countdown and the
 * hit flashes exact to check.
 */
#include <gtest/gtest.h>

#include "gameplay/ui/play_settings.h"
#include "gameplay/ui/screens_fixture.h"
#include "platform/engine/input.h"
#include "platform/engine/prefs.h"

namespace tugbeat::test {
namespace {

using Core::SoundIndex;
using Core::UIGameplay;
using Core::UIIndex;

// Only the name matters to the checks: SpriteName reads it back to tell which picture an image
// shows.
std::shared_ptr<const eng::Sprite> Pic(const std::string& name) {
  auto s = std::make_shared<eng::Sprite>();
  s->name = name;
  s->pixelWidth = 64;
  s->pixelHeight = 32;
  return s;
}

// Gives the panel a distinct sprite for every state the tests tell apart, such as normal2 and
// correct2 for the target of lane 2. The base constructor has already filled the manager's list,
// so Init can run first here.
class UIGameplayTest : public ScreensTest {
 protected:
  UIGameplayTest() {
    manager->Init();
    gameplay->spriteBoy = Pic("boy");
    gameplay->spriteBoyLose = Pic("boyLose");
    // In the order they are shown: the first entry is the countdown's first picture.
    gameplay->lsSpriteCountdowns = {Pic("three"), Pic("two"), Pic("one")};
    // Indexed by the difficulty's value; Show passes 2, so the panel displays "hard".
    gameplay->lsSpriteDifficults = {Pic("easy"), Pic("normal"), Pic("hard")};
    for (int i = 0; i < 4; ++i) {
      const std::string n = std::to_string(i);
      gameplay->lsSpriteArrowNormals[i] = Pic("normal" + n);
      gameplay->lsSpriteArrowCorrects[i] = Pic("correct" + n);
      gameplay->lsSpriteBtnOns[i] = Pic("on" + n);
      gameplay->lsSpriteBtnOffs[i] = Pic("off" + n);
    }
  }
  // Sets the direction before ShowUI, since the panel lays itself out for it while being shown.
  // The bar starts at half of maxValue: 50 gives 25.
  void Show(bool up, int maxValue = 50, const std::string& song = "Playtime") {
    session.upScroll = up;
    Core::GameplayParam p;
    p.nameSong = song;
    p.difficult = static_cast<Core::Difficult>(2);
    p.maxValueSlider = maxValue;
    manager->ShowUI(UIIndex::UIGameplay, &p);
  }
  eng::GameObject* Find(const std::string& path) { return gameplay->gameObject().Find(path); }
  // The queued key reaches the panel only when a frame runs, so each change gets a frame of its
  // own.
  void Key(eng::KeyCode k, bool down) {
    runtime_->QueueKey(k, down);
    Frames(1);
  }
  // An empty handle or an image without a sprite gives "", so a missing picture fails the
  // comparison instead of crashing the test.
  std::string SpriteName(const eng::Handle<eng::Image>& img) {
    return img && img->sprite ? img->sprite->name : "";
  }
};

// A half goes to the even second: 0.5 gives 0 and 58.5 gives 58, but 1.5 gives 2 and 59.5 gives
// 60, which carries into 01:00. Minutes never roll over into hours, so 6005 s is 100 minutes and 5
// s, "100:05".
TEST(UIGameplayTimer, RoundsHalvesToEvenAndPadsBothFields) {
  const std::pair<float, const char*> cases[] = {
      {0, "00:00"},     {125.4f, "02:05"}, {0.5f, "00:00"}, {1.5f, "00:02"},
      {58.5f, "00:58"}, {59.5f, "01:00"},  {3600, "60:00"}, {6005.f, "100:05"},
  };
  for (auto& [t, text] : cases) EXPECT_EQ(UIGameplay::FormatTimer(t), text) << t;
}

TEST_F(UIGameplayTest, TextsUseTheirExactFormatsInTheActivePanel) {
  for (bool up : {false, true}) {
    SCOPED_TRACE(up);
    Show(up, 50, "Lantern Drift");
    // The two layouts hold the same children under different parents: up scroll uses transBot,
    // down scroll transTop. Looking texts up by path proves that the active one was written, not
    // its hidden twin.
    const std::string panel = up ? "transBot/" : "transTop/";
    gameplay->UpdateScoreText(0);
    gameplay->UpdateMissText(7);
    gameplay->UpdateTimerText(125.4f);
    auto text = [&](const std::string& p) {
      return Find(panel + p)->GetComponent<eng::Text>()->text;
    };
    EXPECT_EQ(text("transText/txtScore"), "Score: 0");
    EXPECT_EQ(text("transText/txtMiss"), "|    Miss:7    |");
    EXPECT_EQ(text("transText/txtSong"), "Song: Lantern Drift");
    EXPECT_EQ(text("imgProcess/imgFrameTime/Text"), "02:05");
    EXPECT_EQ(SpriteName(gameplay->imgDifficult), "hard");
    EXPECT_TRUE(session.firstOpen);
  }
}

// With down scroll the lane buttons themselves are the targets, so the separate target row stays
// hidden and each spawn point sits straight above its button.
TEST_F(UIGameplayTest, DownScrollFallsOntoTheLaneButtons) {
  Show(false);
  EXPECT_TRUE(gameplay->transTop->activeSelf());
  EXPECT_FALSE(gameplay->transBot->activeSelf());
  EXPECT_FALSE(gameplay->transTarget->activeSelf());
  auto spawns = gameplay->GetListTransformSpawnArrow();
  auto targets = gameplay->GetListTargetArrow();
  ASSERT_EQ(spawns.size(), 4u);
  ASSERT_EQ(targets.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(targets[i], &gameplay->lsImgBtns[i]->transform());
    EXPECT_FLOAT_EQ(spawns[i]->position().x, targets[i]->position().x);
    EXPECT_GT(spawns[i]->position().y, 9.6f);  // above the screen
    EXPECT_LT(targets[i]->position().y, 0);
    EXPECT_TRUE(gameplay->lsTargetBots[i]->enabled());
    EXPECT_FALSE(gameplay->lsTargetTops[i]->enabled());
    EXPECT_FALSE(gameplay->lsGoArrowCorrectBots[i]->activeSelf());
  }
  // The same distance as in the up scroll test, so arrows travel equally far in both directions.
  EXPECT_NEAR(gameplay->GetDistanceMoveArrow(), 17.8f, 1e-3);
  EXPECT_LT(spawns[0]->position().x, spawns[3]->position().x);  // lane 0 left, 3 right
}

TEST_F(UIGameplayTest, UpScrollRisesToTheTopTargets) {
  Show(true);
  EXPECT_FALSE(gameplay->transTop->activeSelf());
  EXPECT_TRUE(gameplay->transBot->activeSelf());
  EXPECT_TRUE(gameplay->transTarget->activeSelf());
  auto spawns = gameplay->GetListTransformSpawnArrow();
  auto targets = gameplay->GetListTargetArrow();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Here the arrows end on the top row of target images, not on the buttons, which is why that
    // row must be active.
    EXPECT_EQ(targets[i], &gameplay->lsArrowTops[i]->transform());
    EXPECT_LT(spawns[i]->position().y, -9.6f);  // below the screen
    EXPECT_GT(targets[i]->position().y, 0);
    EXPECT_FLOAT_EQ(spawns[i]->position().x, targets[i]->position().x);
    EXPECT_TRUE(gameplay->lsTargetTops[i]->enabled());
    EXPECT_FALSE(gameplay->lsTargetBots[i]->enabled());
    EXPECT_EQ(SpriteName(gameplay->lsArrowTops[i]), "normal" + std::to_string(i));
  }
  EXPECT_NEAR(gameplay->GetDistanceMoveArrow(), 17.8f, 1e-3);
}

// Three pictures and then Go take one second each, so play starts after four. Until then the
// session stays Ready, the music is silent and the pause button refuses taps.
TEST_F(UIGameplayTest, CountdownThreeTwoOneGoThenMusicAndPause) {
  sound->lsSoundBGMs = {eng::Resources::Load<eng::AudioClip>("Sounds/Inst-Playtime")};
  Show(false);
  EXPECT_EQ(session.state, Core::GameState::Ready);
  EXPECT_FALSE(gameplay->btnPause->interactable);
  std::string why;
  EXPECT_FALSE(eng::ui::Tap(&gameplay->btnPause->gameObject(), &why));

  // The voices are named in the opposite order to the pictures: One is heard with "three", Three
  // with "one".
  const std::pair<const char*, SoundIndex> steps[] = {
      {"three", SoundIndex::One}, {"two", SoundIndex::Two}, {"one", SoundIndex::Three}};
  for (auto& [picture, voice] : steps) {
    SCOPED_TRACE(picture);
    EXPECT_TRUE(gameplay->imgCountdown->gameObject().activeSelf());
    EXPECT_EQ(SpriteName(gameplay->imgCountdown), picture);
    EXPECT_TRUE(Playing(voice));
    EXPECT_FALSE(sound->bgmSource->isPlaying());
    Seconds(1.0);
    // The extra frame carries the clock past the second's boundary, so the next check sees the
    // following step.
    Frames(1);
  }
  EXPECT_FALSE(gameplay->imgCountdown->gameObject().activeSelf());
  EXPECT_TRUE(Playing(SoundIndex::Go));
  // Go has its own second without a picture; the state must not change before it has passed.
  EXPECT_EQ(session.state, Core::GameState::Ready);
  Seconds(1.0);
  Frames(1);
  EXPECT_EQ(session.state, Core::GameState::Playing);
  EXPECT_TRUE(sound->bgmSource->isPlaying());
  EXPECT_TRUE(gameplay->btnPause->interactable);

  ASSERT_TRUE(eng::ui::Tap(&gameplay->btnPause->gameObject(), &why)) << why;
  EXPECT_EQ(session.state, Core::GameState::PauseGame);
  // Paused, not stopped, so the music keeps its position for a resume.
  EXPECT_TRUE(sound->bgmSource->isPaused());
  EXPECT_TRUE(manager->IsShown(UIIndex::UIPause));
}

// Hidden at 1.5 s, during the second picture. The 4 s that follow reach 5.5 s, well past the
// fourth second at which the music would have started, so a countdown still running would show up
// as Playing.
TEST_F(UIGameplayTest, HidingStopsTheCountdown) {
  Show(false);
  Seconds(1.5);
  manager->HideUI(UIIndex::UIGameplay);
  Seconds(4);
  EXPECT_EQ(session.state, Core::GameState::Ready);
  EXPECT_FALSE(sound->bgmSource->isPlaying());
}

// Pressing enlarges the arrow to full scale and lights it; releasing puts back scaleDefaultBtn and
// the off picture. The final list also proves that each touch sends exactly one down and one up.
TEST_F(UIGameplayTest, TouchHoldsALaneUntilReleased) {
  Show(false);
  for (int lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE(lane);
    eng::GameObject* btn = Find("transButtons/btnArrow" + std::to_string(lane));
    std::string why;
    ASSERT_TRUE(eng::ui::PointerDown(btn, 0, &why)) << why;
    auto& arrow = gameplay->lsImgBtnArrows[lane];
    EXPECT_EQ(arrow->transform().localScale, eng::Vec3::One());
    EXPECT_EQ(SpriteName(arrow), "on" + std::to_string(lane));
    EXPECT_TRUE(session.CheckPress(lane));
    ASSERT_TRUE(eng::ui::PointerUp(btn, 0, &why)) << why;
    EXPECT_EQ(arrow->transform().localScale, gameplay->scaleDefaultBtn);
    EXPECT_EQ(SpriteName(arrow), "off" + std::to_string(lane));
  }
  EXPECT_EQ(session.calls, (std::vector<std::string>{"down0", "up0", "down1", "up1", "down2", "up2",
                                                     "down3", "up3"}));
}

// The lanes follow the order A, S, W, D as 0 to 3. All four are held together, so one key must not
// release another, and the eight calls are four downs and four ups.
TEST_F(UIGameplayTest, KeysASWDPressTheirLanesEvenDuringTheCountdown) {
  Show(true);
  const eng::KeyCode keys[] = {eng::KeyCode::A, eng::KeyCode::S, eng::KeyCode::W, eng::KeyCode::D};
  for (auto k : keys) Key(k, true);
  EXPECT_EQ(session.held, (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(SpriteName(gameplay->lsImgBtnArrows[2]), "on2");
  for (auto k : keys) Key(k, false);
  EXPECT_TRUE(session.held.empty());
  EXPECT_EQ(session.calls.size(), 8u);
}

TEST_F(UIGameplayTest, ArrowKeysFJKAndControllerButtonsPressTheirLanes) {
  using K = eng::KeyCode;
  struct Case {
    K key;
    int lane;
  };
  const Case cases[] = {{K::Left, 0},     {K::Down, 1},     {K::Up, 2},     {K::Right, 3},
                        {K::F, 1},        {K::J, 2},        {K::K, 3},      {K::PadLeft, 0},
                        {K::PadSouth, 1}, {K::PadNorth, 2}, {K::PadEast, 3}};
  Show(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::KeyName(c.key)));
    Key(c.key, true);
    // Compares the whole set, so a key that also pressed a second lane would fail.
    EXPECT_EQ(session.held, (std::set<int>{c.lane}));
    Key(c.key, false);
    EXPECT_TRUE(session.held.empty());
  }
}

// Bind replaces the lane's first key and leaves its other keys alone. It refuses a key that
// belongs to another lane, and Escape.
TEST_F(UIGameplayTest, RebindingTakesEffectAtTheNextSongAndRefusesTakenKeys) {
  using K = eng::KeyCode;
  using Core::PlaySettings;
  std::string why;
  EXPECT_FALSE(PlaySettings::Bind(0, K::D, &why)) << "D is the right lane's";
  EXPECT_NE(why.find("taken"), std::string::npos);
  EXPECT_FALSE(PlaySettings::Bind(0, K::Escape, &why));
  EXPECT_FALSE(PlaySettings::Bind(2, K::Left)) << "a key belongs to one lane";
  // Free D first, then it can go left (the D F J K hand).
  ASSERT_TRUE(PlaySettings::Bind(3, K::K));
  ASSERT_TRUE(PlaySettings::Bind(0, K::D));
  EXPECT_EQ(PlaySettings::LaneKeys(0).front(), K::D);
  EXPECT_EQ(PlaySettings::LaneOf(K::A), -1) << "D replaced A";
  EXPECT_EQ(PlaySettings::LaneOf(K::Left), 0) << "the other keys stay";
  EXPECT_EQ(PlaySettings::LaneKeys(3).front(), K::K);
  EXPECT_EQ(PlaySettings::LaneOf(K::Right), 3);

  // Shown only after the binding, because the panel takes up new keys when a song is set up.
  Show(true);
  Key(K::D, true);
  EXPECT_EQ(session.held, (std::set<int>{0}));
  Key(K::D, false);
  Key(K::A, true);
  EXPECT_TRUE(session.held.empty()) << "A is no lane's key now";
  Key(K::A, false);

  // Reloading the preferences shows that the binding was stored there and not just held in memory.
  eng::PlayerPrefs::Reload();
  EXPECT_EQ(PlaySettings::LaneKeys(0).front(), K::D) << "kept in the preferences";
  PlaySettings::ResetKeys();
  EXPECT_EQ(PlaySettings::LaneOf(K::A), 0);
}

// The second Press finds lane 1 still down and sends its up first, so the session always sees
// downs and ups alternate. Lane 7 is out of range and leaves no call at all.
TEST_F(UIGameplayTest, AutoplayPressReleasesAHeldLaneFirst) {
  Show(false);
  gameplay->Press(1);
  gameplay->Press(1);
  gameplay->Release(1);
  gameplay->Press(7);  // not a lane
  EXPECT_EQ(session.calls, (std::vector<std::string>{"down1", "up1", "down1", "up1"}));
}

// The bar counts against the player: misses raise it, hits lower it, and only a value below half
// wins. With a maximum of 50, 26 shows the boy losing, 25 shows the boss losing but is not yet a
// win, and 24 is one.
TEST_F(UIGameplayTest, HealthBarSwapsIconsAtHalf) {
  // The bar only shows the score's health; losing is the score's rule (battle_score_test).
  Show(false, 50);
  gameplay->SetSpriteIconEnemy(Pic("boss"), Pic("bossLose"));
  EXPECT_EQ(gameplay->sliderHP->value(), 25);
  EXPECT_EQ(SpriteName(gameplay->imgIconBoy), "boy");
  // At set-up the bar already stands at 25, yet the boss keeps his normal icon: the swap comes
  // with ShowHealth.
  EXPECT_EQ(SpriteName(gameplay->imgIconBoss), "boss");

  gameplay->ShowHealth(26);  // one miss more than hits
  EXPECT_EQ(gameplay->sliderHP->value(), 26);
  EXPECT_EQ(SpriteName(gameplay->imgIconBoy), "boyLose");
  EXPECT_EQ(SpriteName(gameplay->imgIconBoss), "boss");
  EXPECT_FALSE(gameplay->CheckWinGame());
  gameplay->ShowHealth(25);  // back at half, not above
  EXPECT_EQ(SpriteName(gameplay->imgIconBoy), "boy");
  EXPECT_EQ(SpriteName(gameplay->imgIconBoss), "bossLose");
  EXPECT_FALSE(gameplay->CheckWinGame());
  gameplay->ShowHealth(24);
  EXPECT_TRUE(gameplay->CheckWinGame());
  gameplay->ShowHealth(50);
  EXPECT_NE(session.state, Core::GameState::EndGame) << "a full bar on screen decides nothing";
}

TEST_F(UIGameplayTest, UpScrollHitFlashesTheTargetAndPlaysTheSkeleton) {
  Show(true);
  // Counted before the hit, so it is also the index at which the new effect copy will appear as
  // the last child.
  int before = gameplay->effectParent->transform().childCount();
  gameplay->SetCorrectArrow(2);
  EXPECT_EQ(SpriteName(gameplay->lsArrowTops[2]), "correct2");
  const skel::TrackEntry* track = gameplay->lsGoEffectArrowsSkeleton[2]->GetCurrent(0);
  ASSERT_NE(track, nullptr);
  EXPECT_EQ(track->animation, "animation");
  // Played once, not looped, so every hit has to start it afresh.
  EXPECT_FALSE(track->loop);
  ASSERT_EQ(gameplay->effectParent->transform().childCount(), before + 1);
  eng::Transform* copy = gameplay->effectParent->transform().GetChild(before);
  EXPECT_TRUE(copy->gameObject().activeSelf());
  eng::Vec3 at = gameplay->lsArrowTops[2]->transform().position();
  EXPECT_NEAR(copy->position().x, at.x, 1e-4);
  EXPECT_NEAR(copy->position().y, at.y, 1e-4);

  Seconds(0.2);
  gameplay->SetCorrectArrow(2);  // a second hit restarts the 0.25 s
  Seconds(0.2);
  // 0.4 s after the first hit but only 0.2 s after the second, so the picture must still be lit;
  // without the restart it would have gone back at 0.25 s.
  EXPECT_EQ(SpriteName(gameplay->lsArrowTops[2]), "correct2");
  Seconds(0.1);
  // Now 0.3 s after the second hit, past its 0.25 s.
  EXPECT_EQ(SpriteName(gameplay->lsArrowTops[2]), "normal2");
  Seconds(0.3);
  // The second copy is 0.6 s old by now and the first 0.8 s; both must be gone, or copies would
  // pile up during a song.
  EXPECT_EQ(gameplay->effectParent->transform().childCount(), before);  // copies remove themselves
}

// Down scroll lights a separate object per lane instead of swapping a target's picture, and only
// the lane that was hit. It too is off again 0.3 s later.
TEST_F(UIGameplayTest, DownScrollHitShowsTheLaneFlash) {
  Show(false);
  gameplay->SetCorrectArrow(0);
  EXPECT_TRUE(gameplay->lsGoArrowCorrectBots[0]->activeSelf());
  EXPECT_FALSE(gameplay->lsGoArrowCorrectBots[1]->activeSelf());
  Seconds(0.3);
  EXPECT_FALSE(gameplay->lsGoArrowCorrectBots[0]->activeSelf());
  gameplay->ShowText(3);
  EXPECT_TRUE(gameplay->lsGoTexts[3]->activeSelf());
  Show(false);  // the next set-up hides the hit texts again
  EXPECT_FALSE(gameplay->lsGoTexts[3]->activeSelf());
}

}  // namespace
}  // namespace tugbeat::test
