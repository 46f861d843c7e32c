#pragma once
// The real Main scene with content served from a file:// folder through the libcurl client,
// whose fetches are counted and which can be told to fail or hold a URL.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "content/bundles/asset_bundle_manager.h"
#include "gameplay/audio/sound_manager.h"
#include "platform/engine/scene.h"
#include "scenes/main_scene.h"
#include "sdk/http_curl.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {

class BundleBattleTest : public BattleTest {
 protected:
  /// Mode 1, week 0, song 0: streamed music, background (CraterRim) and animator (Zorbo).
  static constexpr int kMode = 1, kWeek = 0, kSong = 0;

  BundleBattleTest() {
    Serve(TUGBEAT_TEST_BUNDLES);
    NewClient();
  }
  ~BundleBattleTest() override {
    http::Install(nullptr);
    Core::AssetBundleManager::SetBaseAddress("");
  }

  void Serve(const std::string& folder) {
    Core::AssetBundleManager::SetBaseAddress("file://" + folder);
  }
  void NewClient() {
    client_ = std::make_shared<http::CurlClient>();
    http::Install(client_);
  }
  /// An app restart on the same storage, with a fresh fetch count.
  void RestartApp() {
    Restart();
    NewClient();
    eng::SceneManager::LoadScene("Main");
    Frames(2);
  }

  Core::AssetBundleManager& bundles() const { return *Core::AssetBundleManager::Instance(); }
  std::string CacheFile(const std::string& name) const {
    return storage_.path() + "/AssetBundles/" + name;
  }
  bool Cached(const std::string& name) const { return std::filesystem::exists(CacheFile(name)); }
  /// Names in the cache folder, temporary files included.
  std::vector<std::string> CacheListing() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto& e :
         std::filesystem::recursive_directory_iterator(storage_.path() + "/AssetBundles", ec))
      if (e.is_regular_file()) names.push_back(e.path().filename().string());
    return names;
  }

  /// As the song list's play button: the list goes, the battle is set up.
  void PickSong(int mode = kMode, int week = kWeek, int song = kSong, bool autoplay = true) {
    gm()->SetAutoPlay(autoplay);
    Core::UIManager::Instance()->HideUI(Core::UIIndex::UISelectWeek);
    gm()->OnSetup(song, mode, week, Core::Difficult::Hard);
  }
  /// Frames (giving the fetch threads a moment each) until `done` or `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 30) {
    for (int i = 0; i < seconds * 60; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(300));
      Frames(1);
    }
    return done();
  }
  bool MusicHandedOver() const { return !Core::SoundManager::Instance()->lsSoundBGMs.empty(); }
  bool BattleReady() const { return gm()->State() == Core::GameState::Ready; }
  bool BackAtSongList() const {
    return IsShown(Core::UIIndex::UISelectWeek) && !IsShown(Core::UIIndex::UILoading);
  }

  std::shared_ptr<http::CurlClient> client_;
};

}  // namespace tugbeat::test
