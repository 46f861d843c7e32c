// Downloads against a server of the test's own on 127.0.0.1 that misbehaves in every way a
// real one can: each case ends on the song list or in the battle, the cache holds no partial
// or broken file, and the same song plays once the server is good again.
#include <filesystem>

#include "bundle_fixture.h"
#include "menus/loading/ui_loading.h"
#include "platform/engine/ui.h"
#include "support/loopback_server.h"

namespace tugbeat::test {
namespace {

using Behaviour = LoopbackServer::Behaviour;

struct NetCase {
  const char* name;
  Behaviour behaviour;
  const char* path;  // the served file that misbehaves
  bool plays;        // the battle still starts
};

void PrintTo(const NetCase& c, std::ostream* os) { *os << c.name; }

class NetworkFaultTest : public BundleBattleTest {
 protected:
  NetworkFaultTest() : server_(TUGBEAT_TEST_BUNDLES) {
    client_->SetDownloadLimits({.connectSeconds = 2, .stallSeconds = 1, .totalSeconds = 8});
    Core::AssetBundleManager::SetBaseAddress(server_.Base());
    bundles().maxBundleBytes = 8u << 20;
  }

  /// Frames at a real-time pace (the client's time-outs run on the clock) until `done`.
  bool RunFor(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      Frames(1);
    }
    return done();
  }
  bool Ended() const { return BackAtSongList() || MusicHandedOver(); }
  /// Nothing half-written stays in the cache, and `name` is there only when it was good.
  void ExpectCleanCache(const std::string& name, bool cached) {
    // Transfers given up on a moment ago may still be closing their threads.
    const auto noPartials = [&] {
      for (const std::string& file : CacheListing())
        if (file.find(".part") != std::string::npos) return false;
      return true;
    };
    RunFor(noPartials, 1);
    for (const std::string& file : CacheListing())
      EXPECT_EQ(file.find(".part"), std::string::npos) << file;
    EXPECT_EQ(Cached(name), cached) << name;
  }
  void ExpectAGoodServerWorks() {
    server_.Clear();
    Core::AssetBundleManager::SetBaseAddress(server_.Base());
    Frames(2);
    PickSong();
    ASSERT_TRUE(RunFor([&] { return MusicHandedOver(); }, 10)) << "the good server did not help";
    for (const char* name : {"inst-CraterFunk", "craterrim", "zorbo"}) ExpectCleanCache(name, true);
  }

  LoopbackServer server_;
};

class NetworkCaseTest : public NetworkFaultTest, public ::testing::WithParamInterface<NetCase> {};

TEST_P(NetworkCaseTest, EndsOnTheSongListOrInTheBattleWithACleanCache) {
  const NetCase& c = GetParam();
  server_.On(c.path, c.behaviour);
  PickSong();
  ASSERT_TRUE(RunFor([&] { return Ended(); }, 12)) << "stuck on the loading screen";
  RunFor([] { return false; }, 0.2);
  EXPECT_EQ(MusicHandedOver(), c.plays);
  EXPECT_EQ(BackAtSongList(), !c.plays);
  ExpectCleanCache(c.path + 1, c.plays);
  if (!c.plays) ExpectAGoodServerWorks();
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, NetworkCaseTest,
    ::testing::Values(NetCase{"status404", Behaviour::Status404, "/inst-CraterFunk", false},
                      NetCase{"status500", Behaviour::Status500, "/craterrim", false},
                      NetCase{"truncated", Behaviour::Truncated, "/inst-CraterFunk", false},
                      NetCase{"cutMidway", Behaviour::CutMidway, "/inst-CraterFunk", false},
                      NetCase{"corruptedZip", Behaviour::Corrupted, "/inst-CraterFunk", false},
                      NetCase{"corruptedAnimator", Behaviour::Corrupted, "/zorbo", false},
                      NetCase{"slow", Behaviour::Slow, "/inst-CraterFunk", true},
                      NetCase{"hanging", Behaviour::Hang, "/inst-CraterFunk", false},
                      NetCase{"redirectLoop", Behaviour::RedirectLoop, "/inst-CraterFunk", false},
                      NetCase{"endlessBody", Behaviour::Endless, "/inst-CraterFunk", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetworkFaultTest, ARefusedConnectionLeadsBackAndTheServerLaterWorks) {
  Core::AssetBundleManager::SetBaseAddress(
      "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/");
  PickSong();
  ASSERT_TRUE(RunFor([&] { return Ended(); }, 8));
  EXPECT_TRUE(BackAtSongList());
  ExpectCleanCache("inst-CraterFunk", false);
  ExpectAGoodServerWorks();
}

TEST_F(NetworkFaultTest, AStalledDownloadOffersBackWhichCancelsItAndLeavesTheCacheClean) {
  client_->SetDownloadLimits({.stallSeconds = 60});  // the client alone would wait a minute
  server_.On("/inst-CraterFunk", Behaviour::Hang);
  PickSong();
  Frames(60);  // a second without progress: not yet
  ASSERT_TRUE(IsShown(Core::UIIndex::UILoading));
  auto* loading = eng::FindObjectOfType<Core::UILoading>();
  ASSERT_TRUE(loading && loading->goBtnBack);
  eng::GameObject* back = loading->goBtnBack.get();
  EXPECT_FALSE(eng::ui::Tap(back));
  RunFor([] { return false; }, 0.1);
  Frames(4 * 60);
  std::string why;
  ASSERT_TRUE(eng::ui::Tap(back, &why)) << "no way back from a stalled download: " << why;
  Frames(2);
  EXPECT_TRUE(BackAtSongList());
  EXPECT_FALSE(gm()->Scene().imgFade && gm()->Scene().imgFade->gameObject().activeSelf());
  ExpectCleanCache("inst-CraterFunk", false);
  ExpectAGoodServerWorks();
}

}  // namespace
}  // namespace tugbeat::test
