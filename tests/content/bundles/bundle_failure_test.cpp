// Failed downloads take the player back to the song list and leave nothing in the cache.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bundle_fixture.h"
#include "content/file_helper.h"

namespace tugbeat::test {
namespace {

namespace fs = std::filesystem;
using Core::UIIndex;

// Breaks one streamed file per case, starts a battle that needs it, and checks that the player
// lands on the song list with no music handed over and no cache file. A 404 is staged in the
// client while the normal folder stays served; the other two faults damage a copy of the folder
// and move the base address to it. The last test shows that one failure does not stop the same
// song from playing later.
enum class Fault { Status404, MissingOnServer, Truncated };

// `served` is used as a URL fragment for a 404 and as a path below Android/ for the other faults.
// `week` must pick a song that needs the file: the add-on row uses 3, the others 0.
struct FailCase {
  const char* name;
  Fault fault;
  const char* served;     // the served file that goes wrong, below Android/
  const char* cacheName;  // the cache file it would have become
  int week;
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailedFetchTest : public BundleBattleTest, public ::testing::WithParamInterface<FailCase> {
 protected:
  // A copy of the served folder where `served` is missing or cut in half.
  void ServeBroken(const FailCase& c) {
    const fs::path root = fs::path(server_.path()) / "Android";
    // copy_file does not create parent folders, so both levels must exist first.
    fs::create_directories(root / "LevelCustom");
    const fs::path source = fs::path(TUGBEAT_TEST_BUNDLES) / "Android";
    for (const char* f : {"inst-CraterFunk", "inst-GlitchVeil", "craterrim", "zorbo", "bodega",
                          "quill", "LevelCustom/GlitchVeil"})
      fs::copy_file(source / f, root / f);
    // MissingOnServer is done here; Truncated goes on to write the first half in the file's place,
    // so 1001 bytes would become 500.
    fs::remove(root / c.served);
    if (c.fault == Fault::Truncated) {
      std::ifstream in(source / c.served, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      std::ofstream(root / c.served, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    Serve(server_.path());
  }
  TempDir server_;
};

TEST_P(FailedFetchTest, ReturnsToTheSongListAndCachesNothingBroken) {
  const FailCase& c = GetParam();
  if (c.fault == Fault::Status404)
    client_->FailUrlsContaining(std::string("/") + c.served);
  else
    ServeBroken(c);
  LogCapture log;

  PickSong(kMode, c.week, 0);
  ASSERT_TRUE(RunUntil([&] { return BackAtSongList(); }, 10)) << "stuck on the loading screen";
  RunUntil([] { return false; }, 4);  // and it stays there: no music arrives later
  EXPECT_TRUE(BackAtSongList());
  EXPECT_FALSE(MusicHandedOver());
  EXPECT_NE(gm()->State(), Core::GameState::Ready);
  EXPECT_NE(gm()->State(), Core::GameState::Playing);
  EXPECT_FALSE(Cached(c.cacheName));
  EXPECT_FALSE(fs::exists(Core::FileHelper::TempPathFor(CacheFile(c.cacheName))));
  EXPECT_TRUE(log.Contains("back to the song list"));
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, FailedFetchTest,
    ::testing::Values(
        FailCase{"song404", Fault::Status404, "inst-CraterFunk", "inst-CraterFunk", 0},
        FailCase{"background404", Fault::Status404, "craterrim", "craterrim", 0},
        FailCase{"animator404", Fault::Status404, "zorbo", "zorbo", 0},
        FailCase{"addon404", Fault::Status404, "LevelCustom/GlitchVeil", "LevelCustom/GlitchVeil",
                 3},
        FailCase{"songMissingOnServer", Fault::MissingOnServer, "inst-CraterFunk",
                 "inst-CraterFunk", 0},
        FailCase{"truncatedSong", Fault::Truncated, "inst-CraterFunk", "inst-CraterFunk", 0},
        FailCase{"truncatedBackground", Fault::Truncated, "craterrim", "craterrim", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleBattleTest, SongPickedAgainAfterAFailurePlays) {
  client_->FailUrlsContaining("/inst-CraterFunk");
  PickSong();
  ASSERT_TRUE(RunUntil([&] { return BackAtSongList(); }, 10));

  // The failure rule belongs to the old client, so installing a new one drops it.
  NewClient();  // the network is back
  PickSong();
  ASSERT_TRUE(RunUntil([&] { return BattleReady(); }));
  EXPECT_TRUE(Cached("inst-CraterFunk"));
  RunUntilPlaying();
}

// A download killed mid-transfer, or a quit racing a finished one, leaves "<name>.partN"
// behind: the next start removes them, and so does a quit; cached bundles stay.
TEST_F(BundleBattleTest, UnfinishedDownloadsGoAtStartAndAtQuit) {
  const auto write = [&](const std::string& name) {
    fs::create_directories(fs::path(CacheFile(name)).parent_path());
    std::ofstream(CacheFile(name)) << "half a bundle";
  };
  for (const char* name : {"inst-CraterFunk.part1", "LevelCustom/GlitchVeil.part12", "keep",
                           "keep.partial", "keep.part"})
    write(name);
  RestartApp();
  auto listing = CacheListing();
  std::sort(listing.begin(), listing.end());
  EXPECT_EQ(listing, (std::vector<std::string>{"keep", "keep.part", "keep.partial"}));

  write("craterrim.part3");
  runtime_->Quit();
  EXPECT_FALSE(Cached("craterrim.part3"));
  EXPECT_TRUE(Cached("keep"));
}

}  // namespace
}  // namespace tugbeat::test
