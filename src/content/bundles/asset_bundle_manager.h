#pragma once
// Downloadable content bundles: fetches a bundle the first time it is needed, keeps its bytes
// in the cache folder "AssetBundles" of the private storage, and from then on opens it from
// there. A streamed song's music reaches the installed AssetBundleListener only once that
// listener says the battle's stage is in (the battle owns that gate).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/bundles/asset_bundle_item.h"
#include "framework/singleton_mono.h"
#include "platform/engine/event.h"
#include "platform/engine/resources.h"
#include "platform/engine/routine.h"

namespace http {
class Request;
}

namespace eng {
class AnimatorController;
}

namespace Core {

class AssetBundleManager : public Kestrune::SingletonMono<AssetBundleManager> {
 public:
  using Bytes = std::vector<uint8_t>;
  using ResultFn = std::function<void(bool ok, std::shared_ptr<const Bytes> bytes)>;
  using ProgressFn = std::function<void(float fraction)>;
  using SpriteFn = std::function<void(std::shared_ptr<eng::Sprite>)>;

  /// Receives download progress (a DownloadProgress, the loading screen); when unset, the
  /// installed listener passes it to the visible loading screen.
  eng::Handle<eng::Component> uiLoading;
  /// The three packaged bundle lists ({"path":[{"name","android"}]}).
  std::shared_ptr<const eng::TextAsset> soundData, animatorData, bgData;

  bool isDownloading = false;
  /// Raised right after one of the cache downloads starts a network fetch.
  eng::Event<> onStartDownload;

  AssetBundleDatabase _songDatabase, animatorDataBase, bgDatabase;

  /// The content server's root (the `--content-url` setting); list addresses such as
  /// "Android/inst-X" and add-on paths below "Android/" are joined to it. Process-wide.
  static void SetBaseAddress(std::string url);
  static const std::string& BaseAddress();
  /// `address` joined to the base address, or unchanged when it is already absolute.
  static std::string ResolveAddress(const std::string& address);
  /// The cache folder's name.
  static std::string LocalPath() { return "AssetBundles"; }
  /// Absolute path of the cache file `name` ("inst-X", "LevelCustom/Y").
  static std::string CacheFile(const std::string& name);

  bool IsDownloading() const { return isDownloading; }
  void SetIsDownloading(bool value) { isDownloading = value; }

  /// Fills the three lists from the packaged texts.
  void RemoteConfigUpdate();
  /// Fills `database` from `text`; a text without "path" leaves it as it was, and the first
  /// entry of a repeated name wins.
  static void GetDataToDictionary(AssetBundleDatabase& database, const std::string& text);

  /// Caches the song bundle, loads "Inst-<nameSong>.mp3" and hands it to the listener's
  /// OnSongReady (the music player's AddSoundBGM) once the listener's stage is ready.
  void GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong);
  /// Caches the animator bundle; `onReady` runs once it is in.
  void CheckDownloadAnimator(const std::string& nameBundle, std::function<void()> onReady);
  /// The controller `name` from its cached bundle (with the packaged "base" and "dad" open).
  std::shared_ptr<eng::AnimatorController> LoadAnimator(const std::string& name);
  /// Caches the background bundle and passes a sprite of its texture (null if it has none)
  /// to `callback` once the bundle has opened.
  void CheckDownloadBg(const std::string& nameBundle, SpriteFn callback);

  void StartDownloadAddon();

  /// Fetches `url` straight into the cache file `file` (an absolute path), checked before it
  /// takes that name (no loading screen).
  void StartDownloadToCache(std::string url, std::string file,
                            std::function<void(bool ok)> onResult, ProgressFn onUpdate);

  /// Largest bundle a download may bring: several times the largest the game ships.
  uint64_t maxBundleBytes = 96u << 20;
  /// A download that has shown no progress this long lets the player leave the loading screen.
  static constexpr double kOfferBackAfterSeconds = 4;
  /// Asked once a frame with a download's progress: whether it has stood still for
  /// kOfferBackAfterSeconds, the moment to offer the player the way back.
  class StallWatch {
   public:
    bool Stalled(float progress);

   private:
    float shown_ = -1;
    double since_ = 0;
  };

  /// Starts the generic fetch (no cache, no loading screen).
  void StartDownloadAsset(std::string url, ResultFn onResult, ProgressFn onUpdate);

  /// The three cache downloads (songs, backgrounds, animators). `path` begins with "/".
  void DownloadAsset_WWW(std::string url, std::string path, std::function<void()> onSuccess,
                         std::function<void()> onFail, bool isSaveLocal);
  void DownloadAssetNotTrim_WWW(std::string url, std::string path, std::function<void()> onSuccess,
                                std::function<void()> onFail, bool isSaveLocal);
  void DownloadAssetAnimator_WWW(std::string url, std::string path, std::function<void()> onSuccess,
                                 std::function<void()> onFail, bool isSaveLocal);

  /// The fetch routines and the song load, one step per frame.
  eng::Routine Download(std::string url, ResultFn onResult, ProgressFn onUpdate, bool showPercent);
  eng::Routine DownloadAsset(std::string url, ResultFn onResult, ProgressFn onUpdate);
  eng::Routine LoadAsset(std::string path, std::string objectNameToLoad);

  /// A battle's content could not be had: logs why, drops the pending song load and returns
  /// the player to the song list with the loading screen gone.
  void AbandonLoad(const std::string& reason);

  /// Partial downloads ("<name>.part<n>") anywhere in the cache folder; none of them can be
  /// finished, so each only holds disk space. Returns how many went.
  static int RemovePartialDownloads();

  /// Made with the scene, before any download of the run: an earlier run's partials go.
  void Awake() override;
  /// Stops the transfers and removes what they left: a quit racing a finished transfer
  /// would otherwise leave a whole bundle's bytes under a name nothing reads.
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  enum class CacheKind { Song, Background, Animator };
  /// The asset a bundle must hold to be worth caching.
  using Expected = std::optional<std::pair<std::string, eng::Resources::AssetKind>>;
  using CacheResultFn = std::function<void(bool ok, const std::string& why)>;
  void CacheDownload(CacheKind kind, std::string url, std::string path,
                     std::function<void()> onSuccess, std::function<void()> onFail,
                     bool isSaveLocal, Expected expected = {});
  eng::Routine FetchToCache(std::string url, std::string file, Expected expected, bool showPercent,
                            bool keep, CacheResultFn onResult, ProgressFn onUpdate);
  static bool CheckBundle(const std::string& file, const Expected& expected, std::string& why);
  eng::Routine Fetch(std::string url, ResultFn onResult, ProgressFn onUpdate, bool showPercent,
                     bool logProgress);
  eng::Routine LoadBackground(std::string name, SpriteFn callback);
  eng::Routine LoadSong(std::string path, std::string objectNameToLoad, uint64_t load);
  void ShowProgress(float fraction) const;
  /// Shows the loading screen's back button: a download has made no progress for a while.
  void OfferBack() const;
  /// The player closed the loading screen.
  static bool IsCancelLoading();
  bool SongLoadDropped(uint64_t load) const;
  /// A cached bundle that will not open is dropped so the next try fetches it again.
  void DropBrokenCacheFile(const std::string& file);

  uint64_t songLoad_ = 0;  // bumped by every song request and every abandon
  uint64_t partials_ = 0;  // numbers the partial files of downloads
  std::vector<std::shared_ptr<http::Request>> requests_;
};

}  // namespace Core
