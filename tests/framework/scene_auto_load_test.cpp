/*
 * Runs a SceneAutoLoad component through simulated scene loads and checks when "Main" takes over,
 * which progress values come out and whether success is signalled. A test calls StartPreload to
 * build the loader inside "Preload", with listeners that write into the shared `reports`, and then
 * steps frames until the swap or for a fixed time. All times are unscaled seconds.
 */
#include "framework/scene_auto_load.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework_fixture.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace {

using Kestrune::SceneAutoLoad;
using Kestrune::SceneName;

struct Reports {
  std::vector<float> progress;
  int successes = 0;
};

class SceneAutoLoadTest : public tugbeat::test::FrameworkTest {
 protected:
  SceneAutoLoadTest() {
    eng::SceneManager::RegisterScene("Main", [] { eng::GameObject::Create("Marker"); });
    eng::SceneManager::SetSimulatedLoadSeconds(1);
  }
  /// Loads "Preload" with a SceneAutoLoad set up by `configure` and reporting into `reports`.
  void StartPreload(std::function<void(SceneAutoLoad&)> configure) {
    LoadScene("Preload", [this, configure] {
      // The listeners are attached in the same callback that adds the component, so the first
      // progress value, near 0, is not missed.
      auto* loader = eng::GameObject::Create("Loader")->AddComponent<SceneAutoLoad>();
      loader->sceneNameToLoad = SceneName::Main;
      configure(*loader);
      loader->onLoadingProgress.AddListener([this](float p) { reports.progress.push_back(p); });
      loader->onLoadSuccess.AddListener([this] { ++reports.successes; });
    });
  }
  /// Real seconds until "Main" is the only scene, or -1.
  double RunUntilMainActivates(double limit) {
    // `limit` is an absolute reading of unscaledTime, not a span measured from this call.
    while (eng::Time::unscaledTime() < limit) {
      Frames(1);
      // The name alone is not enough: "Main" can be loaded beside another scene, so the count must
      // also be down to one.
      if (eng::SceneManager::sceneCount() == 1 && eng::SceneManager::GetSceneByName("Main"))
        return eng::Time::unscaledTime();
    }
    return -1;
  }
  Reports reports;
};

// The hold counts from the start of the load, not from its end: 0.15 + 6 = 6.15 when held, as the
// 1 s load fits inside the 6 s, and 0.15 + 1 = 1.15 otherwise.
struct LoadCase {
  const char* name;
  bool setActiveAfterLoad;
  bool skipMinLoadingTime;
  double activatesAt;  // real seconds: 0.15 s delay, then 1 s to load, then the hold
  bool reportsProgress;
};

class SceneAutoLoadCases : public SceneAutoLoadTest,
                           public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SceneAutoLoadCases, ActivatesAtTheRightTime) {
  const LoadCase& c = GetParam();
  StartPreload([&](SceneAutoLoad& l) {
    // Six seconds against a one-second load keeps held and unheld cases 5 s apart, far beyond the
    // 0.1 s tolerance.
    l.minLoadingTime = 6;
    l.setActiveAfterLoad = c.setActiveAfterLoad;
    l.skipMinLoadingTime = c.skipMinLoadingTime;
  });
  double at = RunUntilMainActivates(10);
  EXPECT_NEAR(at, c.activatesAt, 0.1);
  if (!c.reportsProgress) {
    EXPECT_TRUE(reports.progress.empty());
    EXPECT_EQ(reports.successes, 0);
    return;
  }
  ASSERT_FALSE(reports.progress.empty());
  EXPECT_NEAR(reports.progress.front(), 0, 0.01);
  for (size_t i = 1; i < reports.progress.size(); ++i)
    EXPECT_GT(reports.progress[i], reports.progress[i - 1]);
  // Progress is loading time over minLoadingTime: 6 / 6 = 1 when held, but only 1 / 6, about 0.17,
  // when the minimum is skipped.
  EXPECT_NEAR(reports.progress.back(), (c.activatesAt - 0.15) / 6, 0.02);
  EXPECT_GE(reports.successes, 1);
}

INSTANTIATE_TEST_SUITE_P(Loads, SceneAutoLoadCases,
                         ::testing::Values(LoadCase{"HeldForTheMinimumTime", true, false, 6.15,
                                                    true},
                                           LoadCase{"SkipsTheMinimumTime", true, true, 1.15, true},
                                           LoadCase{"NotHeld", false, false, 1.15, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneAutoLoadTest, ProgressIsNotClampedWhenTheLoadIsSlow) {
  eng::SceneManager::SetSimulatedLoadSeconds(3);
  StartPreload([](SceneAutoLoad& l) {
    l.minLoadingTime = 1;
    l.setActiveAfterLoad = true;
  });
  EXPECT_NEAR(RunUntilMainActivates(10), 3.15, 0.1);
  // Three seconds of loading over a minimum of one gives 3, so listeners must cope with values
  // above 1.
  EXPECT_NEAR(reports.progress.back(), 3, 0.1);
}

TEST_F(SceneAutoLoadTest, AnAlreadyLoadedSceneIsNotLoadedAgain) {
  StartPreload([](SceneAutoLoad& l) { l.setActiveAfterLoad = true; });
  // "Main" is added before the test steps frames, so the loader finds it there when its turn
  // comes.
  eng::SceneManager::LoadScene("Main", eng::LoadSceneMode::Additive);
  eng::Handle<eng::GameObject> marker = eng::SceneManager::GetSceneByName("Main")->Root("Marker");
  Seconds(3);
  // A live handle shows that the first "Main" was not replaced, and a count of two that no second
  // copy joined it.
  EXPECT_TRUE(marker);
  EXPECT_EQ(eng::SceneManager::sceneCount(), 2);
  auto* loader = eng::FindObjectOfType<SceneAutoLoad>();
  ASSERT_NE(loader, nullptr);
  EXPECT_TRUE(loader->isLoaded);
  EXPECT_TRUE(reports.progress.empty());
}

}  // namespace
