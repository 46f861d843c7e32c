// A streamed battle end to end: bundles fetched from a file:// server into the cache, the
// gate that holds the music, and the cached second run.
#include <algorithm>

#include "bundle_fixture.h"
#include "gameplay/stage/character_data_binding.h"
#include "menus/loading/ui_loading.h"
#include "platform/engine/animator.h"
#include "platform/engine/render.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(BundleBattleTest, StreamedSongDownloadsItsBundlesAndPlaysToTheEnd) {
  PickSong();
  ASSERT_TRUE(RunUntil([&] { return BattleReady(); })) << "the battle never got its music";

  std::vector<std::string> fetched = client_->Fetched();
  ASSERT_EQ(fetched.size(), 3u);
  std::sort(fetched.begin(), fetched.end());
  EXPECT_TRUE(EndsWith(fetched[0], "/Android/craterrim"));
  EXPECT_TRUE(EndsWith(fetched[1], "/Android/inst-CraterFunk"));
  EXPECT_TRUE(EndsWith(fetched[2], "/Android/zorbo"));
  // Songs keep their case in the cache; backgrounds and animators are lower-cased. Nothing
  // else (no temporary file) is left behind.
  std::vector<std::string> cache = CacheListing();
  std::sort(cache.begin(), cache.end());
  EXPECT_EQ(cache, (std::vector<std::string>{"craterrim", "inst-CraterFunk", "zorbo"}));

  // What the player sees: the downloaded stage and opponent, no loading screen.
  EXPECT_FALSE(IsShown(UIIndex::UILoading));
  ASSERT_TRUE(gm()->Scene().bg);
  ASSERT_TRUE(gm()->Scene().bg->sprite);
  EXPECT_EQ(gm()->Scene().bg->sprite->name, "craterrim");
  EXPECT_EQ(gm()->Scene().bg->sprite->pixelsPerUnit, 100);
  EXPECT_EQ(gm()->Scene().bg->sprite->pivot.x, 0.5f);
  ASSERT_TRUE(gm()->Stage().Boss() && gm()->Stage().Boss()->characterAnimator);
  auto controller = gm()->Stage().Boss()->characterAnimator->runtimeAnimatorController;
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->name, "Zorbo");
  ASSERT_FALSE(controller->clips.empty());
  EXPECT_FALSE(controller->clips[0]->frames.empty());
  ASSERT_TRUE(MusicHandedOver());
  EXPECT_EQ(Core::SoundManager::Instance()->lsSoundBGMs[0]->name, "Inst-CraterFunk");

  RunUntilPlaying();
  ASSERT_TRUE(RunUntilEnd());
  EXPECT_GT(gm()->Score(), 0);
  Frames(90);
  EXPECT_TRUE(IsShown(UIIndex::UIWin));
}

TEST_F(BundleBattleTest, SecondRunLoadsFromTheCacheWithoutFetching) {
  PickSong();
  ASSERT_TRUE(RunUntil([&] { return BattleReady(); }));
  ASSERT_EQ(client_->Fetched().size(), 3u);

  RestartApp();
  PickSong();
  // The cached music: the bar shows a one-second fill, and the clip waits two seconds.
  RunUntil([] { return false; }, 1.2);
  auto* loading = Core::UIManager::Instance()->FindUIVisible<Core::UILoading>(UIIndex::UILoading);
  ASSERT_NE(loading, nullptr);
  EXPECT_FLOAT_EQ(loading->percent, 1);
  EXPECT_FALSE(MusicHandedOver()) << "handed over before the two-second wait";

  ASSERT_TRUE(RunUntil([&] { return BattleReady(); }, 5));
  EXPECT_TRUE(client_->Fetched().empty());
  ASSERT_TRUE(gm()->Scene().bg->sprite);
  EXPECT_EQ(gm()->Scene().bg->sprite->name, "craterrim");
  RunUntilPlaying();
}

TEST_F(BundleBattleTest, DownloadedAddonLevelIsPlacedOnTheStage) {
  PickSong(kMode, 3, 0);  // GlitchVeil, whose custom level is a bundle
  ASSERT_TRUE(RunUntil([&] { return BattleReady(); }));
  EXPECT_TRUE(Cached("LevelCustom/GlitchVeil"));
  ASSERT_EQ(gm()->Addons().Placed().size(), 1u);
  eng::GameObject* level = gm()->Addons().Placed()[0].get();
  ASSERT_NE(level, nullptr);
  eng::GameObject* veil = level->Find("veil");
  ASSERT_NE(veil, nullptr);
  auto* sr = veil->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(sr, nullptr);
  EXPECT_TRUE(sr->sprite);
  EXPECT_EQ(sr->GetFloat("_Disable"), 1) << "the veil starts hidden";
  // The chart's "glitch" events reach the veil once the song plays.
  RunUntilPlaying();
  for (int i = 0;
       i < 60 * 120 && sr->GetFloat("_Disable") != 0 && gm()->State() != Core::GameState::EndGame;
       ++i)
    Frames(1);
  EXPECT_EQ(sr->GetFloat("_Disable"), 0);
}

// Which download is slow, and for which song.
struct SlowCase {
  const char* name;
  const char* heldUrlPart;
  int week;
};

void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }

class GateTest : public BundleBattleTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(GateTest, MusicWaitsForTheLastOfBackgroundAnimatorAndAddons) {
  const SlowCase& c = GetParam();
  client_->HoldUrlsContaining(c.heldUrlPart);
  PickSong(kMode, c.week, 0);
  RunUntil([] { return false; }, 5);
  EXPECT_FALSE(MusicHandedOver()) << "the gate let the music through early";
  EXPECT_TRUE(IsShown(UIIndex::UILoading));
  EXPECT_NE(gm()->State(), Core::GameState::Ready);

  client_->Release(c.heldUrlPart);
  ASSERT_TRUE(RunUntil([&] { return BattleReady(); }, 5));
  EXPECT_TRUE(MusicHandedOver());
  EXPECT_FALSE(IsShown(UIIndex::UILoading));
}

INSTANTIATE_TEST_SUITE_P(Bundles, GateTest,
                         ::testing::Values(SlowCase{"animator", "/zorbo", 0},
                                           SlowCase{"background", "/craterrim", 0},
                                           SlowCase{"addon", "LevelCustom/GlitchVeil", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tugbeat::test
