// Content written by an attacker: fields that climb out of the assets or the cache, bundles
// that lie about their sizes, inflate to gigabytes, hold links or the same name twice, and a
// five-byte chart. Each battle goes back to the song list (or plays what is sound), nothing
// is written outside the storage or read outside the assets, and memory stays bounded.
#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "bundle_fixture.h"
#include "content/content_fixture.h"
#include "platform/engine/resources.h"
#include "support/sanitized.h"

namespace tugbeat::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// The process's peak resident memory in MB since the last ResetPeak().
long PeakMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// A zip of `entries` (name, bytes), deflated, written by libzip.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries,
                const std::string& linkEntry = "") {
  TempDir dir;
  const std::string file = dir.path() + "/z.zip";
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
    if (name == linkEntry)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       (0120777u) << 16);
  }
  zip_close(z);
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

uint32_t Le32(const std::string& s, size_t at) {
  uint32_t v;
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
void PutLe32(std::string& s, size_t at, uint32_t v) { std::memcpy(s.data() + at, &v, 4); }

/// Every header's uncompressed size of a one-entry archive set to `size`.
std::string WithDeclaredSize(std::string zip, uint32_t size) {
  for (size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (Le32(zip, at) == 0x04034b50) PutLe32(zip, at + 22, size);
    if (Le32(zip, at) == 0x02014b50) PutLe32(zip, at + 24, size);
  }
  return zip;
}

/// Renames entry `from` to `to` (same length) in every header: two entries of one name.
std::string Renamed(std::string zip, const std::string& from, const std::string& to) {
  for (size_t at = zip.find(from); at != std::string::npos; at = zip.find(from, at + 1))
    zip.replace(at, to.size(), to);
  return zip;
}

class HostileContentTest : public BundleBattleTest {
 protected:
  HostileContentTest() {
    // A served copy of the bundles, and packaged assets whose catalogue the tests may edit.
    fs::copy(TUGBEAT_TEST_BUNDLES, server_.path(), fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(TUGBEAT_TEST_ASSETS)) {
      const std::string name = e.path().filename().string();
      if (name == "Configs" || name == "Bundles" || name == "Jsons")
        fs::copy(e.path(), assets_.path() + "/" + name, fs::copy_options::recursive);
      else
        fs::create_directory_symlink(e.path(), assets_.path() + "/" + name);
    }
    // A file beside the assets and the storage that no content may reach.
    WriteText(outside_.path() + "/secret.png", "not for the game");
  }
  ~HostileContentTest() override { eng::Resources::SetRoot(TUGBEAT_TEST_ASSETS); }

  json Read(const std::string& rel) {
    std::ifstream in(assets_.path() + "/" + rel);
    return json::parse(in);
  }
  void Write(const std::string& rel, const json& doc) {
    std::ofstream(assets_.path() + "/" + rel) << doc.dump(1);
  }
  json& Stage(json& gameplay, int m, int w, int s) {
    return gameplay["data"][m]["gameplayWeekDatas"][w]["gamePlaySongDatas"][s];
  }
  /// Starts the game again on the edited assets and the served copy.
  void StartOnEditedContent() {
    Restart();
    eng::Resources::SetRoot(assets_.path());
    NewClient();
    Serve(server_.path());
    eng::SceneManager::LoadScene("Main");
    Frames(2);
  }
  void ServeSong(const std::string& zip) {
    std::ofstream(server_.path() + "/Android/inst-CraterFunk", std::ios::binary) << zip;
  }
  std::string Climb() const { return "../../../../../../../../.." + outside_.path(); }

  /// Back on the song list with the loading screen and the fade gone, nothing cached broken,
  /// nothing written next to the storage.
  void ExpectBackCleanly(const std::string& cacheName) {
    ASSERT_TRUE(RunUntil([&] { return BackAtSongList(); }, 15)) << "not back on the song list";
    RunUntil([] { return false; }, 1);
    EXPECT_TRUE(BackAtSongList());
    EXPECT_NE(gm()->State(), Core::GameState::Ready);
    EXPECT_NE(gm()->State(), Core::GameState::Playing);
    EXPECT_FALSE(gm()->Scene().imgFade && gm()->Scene().imgFade->gameObject().activeSelf())
        << "still black";
    if (!cacheName.empty()) {
      EXPECT_FALSE(Cached(cacheName)) << cacheName;
    }
    for (const std::string& file : CacheListing())
      EXPECT_EQ(file.find(".part"), std::string::npos) << file;
    std::vector<std::string> outside;
    for (const auto& e : fs::recursive_directory_iterator(outside_.path()))
      outside.push_back(e.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"secret.png"});
  }

  TempDir assets_, server_, outside_;
};

TEST_F(HostileContentTest, CatalogueFieldsThatClimbOutAreRefusedAndTheBattleGoesBack) {
  json gameplay = Read("Configs/Config Gameplay.json");
  // Packaged: the background path climbs to a picture outside the assets.
  Stage(gameplay, 0, 1, 0)["spriteBgPath"] = "Backgrounds/" + Climb() + "/secret";
  // Streamed: the background's bundle name climbs out of the cache folder.
  Stage(gameplay, 1, 0, 0)["spriteBgPath"] = "Backgrounds/" + Climb() + "/escape";
  // An add-on whose bundle path climbs out of the cache.
  Stage(gameplay, 1, 3, 0)["addonData"][0]["path"]["remotePath"] = Climb() + "/escape2";
  Write("Configs/Config Gameplay.json", gameplay);
  json bg = Read("Bundles/bgData.txt");
  bg["path"].push_back({{"name", Climb() + "/escape"}, {"android", "Android/craterrim"}});
  Write("Bundles/bgData.txt", bg);
  StartOnEditedContent();

  for (auto [mode, week] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 3}}) {
    SCOPED_TRACE(std::to_string(mode) + "," + std::to_string(week));
    LogCapture log;
    PickSong(mode, week, 0);
    ExpectBackCleanly("");
    EXPECT_TRUE(log.Contains("leads outside the packaged assets") || log.Contains("refused"))
        << "no reason given";
    if (HasFailure())
      for (const auto& l : log.lines()) std::printf("%s\n", l.c_str());
  }
}

TEST_F(HostileContentTest, AFiveByteChartOrASongPastTheCatalogueGoesBack) {
  WriteText(assets_.path() + "/Jsons/Playtime-hard.json", "1e400");
  StartOnEditedContent();
  PickSong(0, 1, 0);
  ExpectBackCleanly("");
  PickSong(0, 1, 99);
  ExpectBackCleanly("");
  PickSong(0, 1, 1);  // a sound song still plays afterwards
  ASSERT_TRUE(RunUntil([&] { return BattleReady(); }, 15));
}

struct ZipCase {
  const char* name;
  std::string (*make)();
};
void PrintTo(const ZipCase& c, std::ostream* os) { *os << c.name; }

const std::string kClip = "Inst-CraterFunk.mp3";

class HostileBundleTest : public HostileContentTest,
                          public ::testing::WithParamInterface<ZipCase> {};

TEST_P(HostileBundleTest, IsRefusedWithinBoundedMemory) {
  ServeSong(GetParam().make());
  StartOnEditedContent();
  ResetPeak();
  PickSong();
  ExpectBackCleanly("inst-CraterFunk");
  const long peak = PeakMb();
  RecordProperty("peakMb", static_cast<int>(peak));
  std::printf("hostile bundle %s: peak resident memory %ld MB\n", GetParam().name, peak);
  if (!kSanitized) {
    EXPECT_LT(peak, 200);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, HostileBundleTest,
    ::testing::Values(
        // 48 MB of zeros that say they are 1000 bytes.
        ZipCase{"sizeLiesSmall",
                [] {
                  return WithDeclaredSize(Zip({{kClip, std::string(48 << 20, '\0')}}), 1000);
                }},
        // A few bytes that say they are 3 GB.
        ZipCase{"sizeLiesLarge",
                [] {
                  return WithDeclaredSize(Zip({{kClip, std::string(64, 'x')}}), 3u << 30);
                }},
        // 200 MB of zeros, honestly declared: it inflates from well under a megabyte.
        ZipCase{"deflateBomb",
                [] {
                  return Zip({{kClip, std::string(200u << 20, '\0')}});
                }},
        ZipCase{"symlinkEntry",
                [] {
                  return Zip({{kClip, "/etc/passwd"}}, kClip);
                }},
        ZipCase{"duplicateNames",
                [] {
                  return Renamed(Zip({{kClip, "first"}, {"Inst-CraterFunX.mp3", "second"}}),
                                 "Inst-CraterFunX.mp3", kClip);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tugbeat::test
