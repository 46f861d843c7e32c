// Bundle lists and AssetPath, without a battle.
#include <chrono>
#include <filesystem>
#include <thread>

#include "content/asset_path.h"
#include "content/bundles/asset_bundle_manager.h"
#include "scenes/level_custom_prefabs.h"
#include "sdk/http_curl.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using Core::AssetBundleDatabase;
using Core::AssetBundleManager;

struct ListCase {
  const char* name;
  const char* text;
  std::vector<std::pair<std::string, std::string>> expected;  // name -> address
};

void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

class BundleListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(BundleListTest, FillsFromPathAndKeepsWhatItCannotRead) {
  AssetBundleDatabase db;
  // The seeded entry tells a replaced list from an untouched one: it is gone after a readable
  // "path" and still there when the text has none or is not JSON.
  db.emplace("Old", Core::AssetBundleItem("Old", "Android/old", "Android/old"));
  AssetBundleManager::GetDataToDictionary(db, GetParam().text);
  std::vector<std::pair<std::string, std::string>> got;
  for (const auto& [name, item] : db) {
    // The lists name only an android address, and the ios one must come out the same.
    EXPECT_EQ(item.ios, item.android);
    got.emplace_back(name, item.android);
  }
  EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bundles, BundleListTest,
    ::testing::Values(ListCase{"replaces",
                               R"({"path":[{"name":"Zorbo","android":"Android/zorbo","x":1}]})",
                               {{"Zorbo", "Android/zorbo"}}},
                      ListCase{
                          "firstOfANameWins",
                          R"({"path":[{"name":"A","android":"one"},{"name":"A","android":"two"}]})",
                          {{"A", "one"}}},
                      ListCase{"noPathKeepsOld", R"({"other":[]})", {{"Old", "Android/old"}}},
                      ListCase{"notJsonKeepsOld", "{oops", {{"Old", "Android/old"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BundleAddressTest, AddressesJoinTheBaseAndStayOnTheContentServer) {
  // This base has no trailing slash and the next one has; both must join with exactly one.
  AssetBundleManager::SetBaseAddress("file:///srv/content");
  EXPECT_EQ(AssetBundleManager::ResolveAddress("Android/zorbo"),
            "file:///srv/content/Android/zorbo");
  AssetBundleManager::SetBaseAddress("http://cdn.example/");
  // Dot segments are resolved before the check: in "Android/../../x" the first ".." cancels
  // Android and the second climbs above the base, so the result is empty. Scheme and host compare
  // without regard to case, but the whole host must match: "cdn.example.evil" merely starts like
  // it, and in "cdn.example@evil" the part before the @ is user information, leaving "evil" as the
  // host.
  const std::pair<const char*, const char*> cases[] = {
      {"/Android/zorbo", "http://cdn.example/Android/zorbo"},
      {"Android/./a/../zorbo", "http://cdn.example/Android/zorbo"},
      {"HTTP://CDN.example/Android/zorbo", "http://cdn.example/Android/zorbo"},
      {"https://other/x", ""},
      {"http://cdn.example.evil/x", ""},
      {"http://cdn.example@evil/x", ""},
      {"file:///etc/passwd", ""},
      {"Android/../../x", ""},
      {"http://cdn.example/../../x", ""},
  };
  for (const auto& [address, resolved] : cases)
    EXPECT_EQ(AssetBundleManager::ResolveAddress(address), resolved) << address;
  AssetBundleManager::SetBaseAddress("");
}

class CacheNameTest : public EngineTest {};

TEST_F(CacheNameTest, CacheNamesStayInsideTheCacheFolder) {
  // A leading slash or an inner ".." is accepted as long as the name stays below the cache folder.
  for (const char* name : {"/inst-A", "LevelCustom/x", "a/../b"})
    EXPECT_NE(AssetBundleManager::CacheFile(name), "") << name;
  // Refused either for climbing out or, as with "/" and "LevelCustom/", for leaving no file name
  // at the end.
  for (const char* name : {"/../inst-A", "LevelCustom/../../x", "..", "/", "LevelCustom/"})
    EXPECT_EQ(AssetBundleManager::CacheFile(name), "") << name;
  EXPECT_TRUE(AssetBundleManager::CacheFile("/a/../b").ends_with("AssetBundles/b"));
}

class AssetPathTest : public EngineTest {
 protected:
  AssetPathTest() {
    Scenes::RegisterLevelCustomPrefabs();
    AssetBundleManager::SetBaseAddress(std::string("file://") + TUGBEAT_TEST_BUNDLES);
    // client_ is already set here, since member initializers run before the constructor body.
    http::Install(client_);
  }
  ~AssetPathTest() override {
    http::Install(nullptr);
    AssetBundleManager::SetBaseAddress("");
  }
  // Downloads `path`, returning the success flag and the progress values seen.
  std::pair<std::optional<bool>, std::vector<float>> Fetch(const Core::AssetPath& path) {
    // Stays empty until the callback runs, so a download that never finishes equals neither true
    // nor false and fails both kinds of check.
    std::optional<bool> result;
    std::vector<float> progress;
    path.Download([&](bool ok) { result = ok; }, [&](float f) { progress.push_back(f); });
    // At most 600 rounds of at least 300 microseconds, so a stuck fetch gives up after 0.18
    // seconds or somewhat more; the sleep gives the fetch thread time to work between frames.
    for (int i = 0; i < 600 && !result; ++i) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      Frames(1);
    }
    return {result, progress};
  }
  std::shared_ptr<http::CurlClient> client_ = std::make_shared<http::CurlClient>();
};

TEST_F(AssetPathTest, LocalIsAlwaysDownloadedAndLoadsFromPackagedResources) {
  // The remote path is filled in as well, to show that a local asset ignores it: one progress
  // value of 1 and no request.
  Core::AssetPath local{true, "Bundles/soundData", "LevelCustom/GlitchVeil", 0};
  EXPECT_TRUE(local.IsDownloaded());
  auto [ok, progress] = Fetch(local);
  EXPECT_EQ(ok, true);
  EXPECT_EQ(progress, std::vector<float>{1});
  EXPECT_TRUE(client_->Fetched().empty());
  EXPECT_TRUE(local.LoadObject<eng::TextAsset>());
}

TEST_F(AssetPathTest, RemoteIsFetchedIntoItsSubfolderOnceAndLoadsByLastSegment) {
  Core::AssetPath remote{false, "", "LevelCustom/GlitchVeil", 0};
  EXPECT_FALSE(remote.IsDownloaded());
  auto [ok, progress] = Fetch(remote);
  ASSERT_EQ(ok, true);
  // Stops the test here if no progress came, because back() on an empty vector is undefined.
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1);
  EXPECT_TRUE(std::filesystem::exists(storage_.path() + "/AssetBundles/LevelCustom/GlitchVeil"));
  EXPECT_TRUE(remote.IsDownloaded());
  ASSERT_EQ(client_->Fetched().size(), 1u);
  EXPECT_EQ(client_->Fetched()[0],
            std::string("file://") + TUGBEAT_TEST_BUNDLES + "/Android/LevelCustom/GlitchVeil");

  // The second fetch still reports success, but the request count stays at 1 because the file
  // comes from the cache.
  EXPECT_EQ(Fetch(remote).first, true);
  EXPECT_EQ(client_->Fetched().size(), 1u) << "a cached add-on is fetched again";
  // Empty name: the asset named like the last segment of remotePath.
  auto prefab = remote.LoadObject<eng::Prefab>();
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->name, "GlitchVeil");
  EXPECT_TRUE(remote.LoadObject<eng::Sprite>("glitchveil_shard"));
}

TEST_F(AssetPathTest, FailedFetchReportsOneThenFailureAndCachesNothing) {
  client_->FailUrlsContaining("GlitchVeil", 500);
  Core::AssetPath remote{false, "", "LevelCustom/GlitchVeil", 0};
  auto [ok, progress] = Fetch(remote);
  EXPECT_EQ(ok, false);
  ASSERT_FALSE(progress.empty());
  // Progress ends at 1 even on failure, so only the success flag tells whether the asset arrived.
  EXPECT_EQ(progress.back(), 1);
  EXPECT_FALSE(remote.IsDownloaded());
}

}  // namespace
}  // namespace tugbeat::test
