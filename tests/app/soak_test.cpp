// A long session in one process: song after song, packaged and streamed, each left through the
// pause screen, with a trip to the skin shop in between. Memory must level off: what a battle
// or a screen takes, it gives back.
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include "app/driver.h"
#include "content/bundles/bundle_fixture.h"
#include "gameplay/ui/ui_gameplay.h"
#include "menus/select_week/ui_select_week.h"
#include "menus/skin/ui_skin.h"
#include "platform/engine/ui.h"
#include "support/sanitized.h"

namespace tugbeat::test {
namespace {

// The instrumented tree plays fewer songs; its allocator keeps freed memory in quarantine,
// so only the plain tree's figure says anything about growth.
constexpr int kSongs = kSanitized ? 30 : 200;

long ResidentKb() {
  std::ifstream in("/proc/self/statm");
  long pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class SoakTest : public BundleBattleTest {
 protected:
  /// Frames at full speed, with a moment now and then for the fetch threads.
  bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      if (i % 30 == 29) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      Frames(1);
    }
    return done();
  }
  bool Tap(const std::string& path) {
    eng::GameObject* go = app::Driver::Resolve(path);
    return go && eng::ui::Tap(go);
  }
  /// One battle: set up, a few seconds of play, then home through the pause screen.
  void PlayAndLeave(int mode, int week, int song) {
    PickSong(mode, week, song);
    ASSERT_TRUE(RunUntil([&] { return gm()->State() == Core::GameState::Playing; }, 20))
        << mode << "," << week << "," << song;
    RunUntil([] { return false; }, 2);
    auto* gameplay =
        Core::UIManager::Instance()->FindUIVisible<Core::UIGameplay>(Core::UIIndex::UIGameplay);
    ASSERT_TRUE(gameplay);
    gameplay->OnPauseClick();
    ASSERT_TRUE(RunUntil([&] { return IsShown(Core::UIIndex::UIPause); }, 2));
    ASSERT_TRUE(Tap("Canvas/UIPause/btnHome"));
    ASSERT_TRUE(RunUntil([&] { return BackAtSongList(); }, 10));
  }
  /// The skin shop, opened and closed from the song list.
  void VisitShop() {
    ASSERT_TRUE(RunUntil([&] { return Tap("Canvas/UISelectWeek/bottomBar/btnSkin"); }, 5));
    ASSERT_TRUE(RunUntil([&] { return IsShown(Core::UIIndex::UISkin); }, 5));
    auto* shop = eng::FindObjectOfType<Core::UISkin>();
    ASSERT_TRUE(shop);
    shop->OnCloseClick();
    ASSERT_TRUE(RunUntil([&] { return BackAtSongList(); }, 10));
  }
};

TEST_F(SoakTest, TwoHundredSongsAndMenuTripsLeaveMemoryLevel) {
  // Packaged and streamed songs in turn (the streamed ones come from the cache after once).
  const std::vector<std::array<int, 3>> songs = {{0, 1, 0}, {1, 0, 0}, {0, 2, 0},
                                                 {1, 2, 0}, {0, 3, 0}, {1, 1, 0}};
  long afterTen = 0;
  for (int i = 0; i < kSongs; ++i) {
    SCOPED_TRACE("song " + std::to_string(i));
    const auto& s = songs[i % songs.size()];
    ASSERT_NO_FATAL_FAILURE(PlayAndLeave(s[0], s[1], s[2]));
    if (i % 4 == 0) {
      ASSERT_NO_FATAL_FAILURE(VisitShop());
    }
    if (i == 9) afterTen = ResidentKb();
  }
  const long end = ResidentKb();
  const double growth = 100.0 * (end - afterTen) / afterTen;
  std::printf("soak: %d songs, resident %ld KB after 10, %ld KB at the end (%+.1f %%)\n", kSongs,
              afterTen, end, growth);
  RecordProperty("growthPercent", std::to_string(growth));
  if (!kSanitized) {
    EXPECT_LT(growth, 5.0);
  }
}

}  // namespace
}  // namespace tugbeat::test
