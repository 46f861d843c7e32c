// The bundle manager's network side: the fetch routines and the three cache downloads.
#include <filesystem>
#include <string_view>

#include "content/bundles/asset_bundle_listener.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/bundles/download_progress.h"
#include "content/file_helper.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/engine/time.h"
#include "platform/http.h"

namespace Core {

namespace {
// One address for the whole program, shared by the setter, the getter and ResolveAddress. Being a
// function-local static, it is built on first use, so code that runs during static initialisation
// can already set it.
std::string& Base() {
  static std::string base;
  return base;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes above 127 have where char is signed.
std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Shared between a fetch coroutine and the callbacks it gives the HTTP client. Both hold it
// through a shared_ptr, so a callback that fires after the coroutine has gone still writes to live
// memory.
struct FetchState {
  float progress = 0;
  bool done = false;
  http::Response response;
};
}  // namespace

void AssetBundleManager::SetBaseAddress(std::string url) { Base() = std::move(url); }
const std::string& AssetBundleManager::BaseAddress() { return Base(); }

namespace {
/// "scheme://authority" of `url` in lower case, or "" when it has none.
std::string Origin(std::string_view url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string_view::npos) return "";
  const size_t end = url.find_first_of("/?#", scheme + 3);
  return LowerCase(std::string(url.substr(0, end == std::string_view::npos ? url.size() : end)));
}
}  // namespace

// Turns an address from a bundle list into a full one below the base address. A refusal is logged
// and returned as an empty string, which CacheDownload takes as a failed download.
std::string AssetBundleManager::ResolveAddress(const std::string& address) {
  const auto refuse = [&](const char* why) {
    eng::Debug::LogError("AssetBundleManager: refused the address \"" + address + "\": " + why);
    return std::string();
  };
  std::string base = Base();
  if (!base.empty() && base.back() != '/') base += '/';
  if (address.find("://") != std::string::npos) {
    // A full address is taken only when it is on the content server itself.
    const std::string origin = Origin(address);
    if (base.empty() || origin != Origin(base)) return refuse("not on the content server");
    // Lower-casing changes no lengths, so the size of the origin is also where the path starts in
    // the address as it was written. Only the origin is compared and returned in lower case; the
    // path keeps its case.
    const auto below = eng::paths::Contained(std::string_view(address).substr(origin.size()));
    if (!below) return refuse("it climbs out of the content server's root");
    return origin + "/" + *below;
  }
  const auto rel = eng::paths::Contained(address);
  if (!rel || rel->empty()) return refuse("it climbs out of the content folder");
  return base + *rel;
}

std::string AssetBundleManager::CacheFile(const std::string& name) {
  const auto rel = eng::paths::Contained(name);
  // A name that is empty or ends in a slash would stand for a folder, and the download could not
  // be renamed onto it. The callers receive an empty string and must not use it as a path.
  if (!rel || rel->empty() || rel->back() == '/') {
    eng::Debug::LogError("AssetBundleManager: refused the cache name \"" + name +
                         "\": it names no file inside " + LocalPath());
    return "";
  }
  return FileHelper::GetWritablePath(LocalPath()) + "/" + *rel;
}

// Polled once per frame by FetchToCache. A changed figure restarts the wait; if progress stays at
// 0.4 from second 10, this turns true at 10 + kOfferBackAfterSeconds and stays true until the
// figure moves. Unscaled time keeps the wait independent of the game's time scale.
bool AssetBundleManager::StallWatch::Stalled(float progress) {
  const double now = eng::Time::unscaledTime();
  if (progress != shown_) {
    shown_ = progress;
    since_ = now;
    return false;
  }
  return now - since_ >= kOfferBackAfterSeconds;
}

// Goes to the manager's own loading view when there is one, else to the listener. A view that is
// not a DownloadProgress is left alone, and the listener is not told in its place. ShowProgress
// picks its target the same way.
void AssetBundleManager::OfferBack() const {
  if (!uiLoading) {
    AssetBundleListener::Get().OnDownloadStalled();
    return;
  }
  if (auto* view = dynamic_cast<DownloadProgress*>(uiLoading.get())) view->OfferBack();
}

void AssetBundleManager::ShowProgress(float fraction) const {
  if (!uiLoading) {
    AssetBundleListener::Get().OnDownloadProgress(fraction);
    return;
  }
  if (auto* view = dynamic_cast<DownloadProgress*>(uiLoading.get()))
    view->ShowTextDownload(fraction);
}

eng::Routine AssetBundleManager::Download(std::string url, ResultFn onResult, ProgressFn onUpdate,
                                          bool showPercent) {
  // This function is not a coroutine itself, so the flag is set as soon as it is called, whatever
  // the returned routine does later.
  isDownloading = true;
  return Fetch(std::move(url), std::move(onResult), std::move(onUpdate), showPercent, false);
}

eng::Routine AssetBundleManager::DownloadAsset(std::string url, ResultFn onResult,
                                               ProgressFn onUpdate) {
  return Fetch(std::move(url), std::move(onResult), std::move(onUpdate), false, true);
}

// Keeps the bundle in memory instead of the cache. The coroutine looks at the shared state once
// per frame, so onUpdate and the progress view run from here and not from inside the client's
// callback. The arguments are taken by value because they must outlive the caller's statement.
eng::Routine AssetBundleManager::Fetch(std::string url, ResultFn onResult, ProgressFn onUpdate,
                                       bool showPercent, bool logProgress) {
  auto state = std::make_shared<FetchState>();
  std::shared_ptr<http::Request> request = http::Current().Get(
      url, [state](float f) { state->progress = f; },
      [state](const http::Response& r) {
        state->response = r;
        state->done = true;
      });
  // Listed while it runs so that OnApplicationQuit and OnDestroy can cancel it; the entry is
  // erased once the loop ends.
  requests_.push_back(request);
  while (!state->done) {
    if (onUpdate) onUpdate(state->progress);
    if (logProgress) eng::Debug::Log(std::to_string(state->progress));
    if (showPercent) ShowProgress(state->progress);
    co_await eng::NextFrame{};
  }
  std::erase(requests_, request);
  if (!state->response.ok) {
    eng::Debug::LogError("AssetBundleManager: download of " + url +
                         " failed: " + state->response.error);
    if (onResult) onResult(false, nullptr);
    co_return;
  }
  // The body is moved, not copied, into shared constant bytes, so a receiver can keep them after
  // this routine has ended.
  if (onResult) onResult(true, std::make_shared<const Bytes>(std::move(state->response.body)));
}

void AssetBundleManager::StartDownloadAsset(std::string url, ResultFn onResult,
                                            ProgressFn onUpdate) {
  StartCoroutine(DownloadAsset(std::move(url), std::move(onResult), std::move(onUpdate)));
}

// This and the two functions below differ only in the kind they pass on. A song keeps the case of
// its path and shows a percentage; the other two get a lower-case path and no percentage. None of
// them names an expected entry, so only the archive itself is checked.
void AssetBundleManager::DownloadAsset_WWW(std::string url, std::string path,
                                           std::function<void()> onSuccess,
                                           std::function<void()> onFail, bool isSaveLocal) {
  CacheDownload(CacheKind::Song, std::move(url), std::move(path), std::move(onSuccess),
                std::move(onFail), isSaveLocal);
}

void AssetBundleManager::DownloadAssetNotTrim_WWW(std::string url, std::string path,
                                                  std::function<void()> onSuccess,
                                                  std::function<void()> onFail, bool isSaveLocal) {
  CacheDownload(CacheKind::Background, std::move(url), std::move(path), std::move(onSuccess),
                std::move(onFail), isSaveLocal);
}

void AssetBundleManager::DownloadAssetAnimator_WWW(std::string url, std::string path,
                                                   std::function<void()> onSuccess,
                                                   std::function<void()> onFail, bool isSaveLocal) {
  CacheDownload(CacheKind::Animator, std::move(url), std::move(path), std::move(onSuccess),
                std::move(onFail), isSaveLocal);
}

// Brings one bundle into the cache. A refused name or address calls onFail and a file already
// there calls onSuccess, both before this returns; otherwise FetchToCache reports on a later
// outcome. Callers must therefore be ready for either callback inside the call.
void AssetBundleManager::CacheDownload(CacheKind kind, std::string url, std::string path,
                                       std::function<void()> onSuccess,
                                       std::function<void()> onFail, bool isSaveLocal,
                                       Expected expected) {
  const bool song = kind == CacheKind::Song;
  if (!song) {
    path = LowerCase(path);
    eng::Debug::Log("download WWW asset: " + path + ", URL: " + url);
    if (kind == CacheKind::Animator)
      eng::Debug::Log("AssetBundleManager > animator download: " + path);
  }
  AssetBundleListener::Get().OnShowLoading();

  const std::string file = CacheFile(path);
  if (file.empty() || url.empty()) {  // refused above, with the reason logged
    if (onFail) onFail();
    return;
  }
  std::error_code ec;
  // The name alone is proof enough, because FetchToCache gives a file its cache name only after
  // checking it. An error while looking counts as not there, and the bundle is fetched.
  if (std::filesystem::exists(file, ec)) {
    if (onSuccess) onSuccess();
    return;
  }
  auto onResult = [kind, file, onSuccess = std::move(onSuccess), onFail = std::move(onFail)](
                      bool ok, const std::string& why) {
    if (!ok) {
      // An empty reason means that FetchToCache has already logged the failure or that the player
      // cancelled, so nothing more is logged, but onFail still runs.
      if (!why.empty()) {
        const std::string line =
            "AssetBundleManager > DownloadAsset_WWW : Failed to download asset " + why;
        if (kind == CacheKind::Song)
          eng::Debug::Log(line);
        else
          eng::Debug::LogError(line);
      }
      if (onFail) onFail();
      return;
    }
    eng::Debug::Log("save ok: " + file);
    if (kind == CacheKind::Animator)
      eng::Debug::Log("AssetBundleManager > animator saved: " + file);
    if (onSuccess) onSuccess();
  };
  // Set only when a transfer really starts, not for a file found in the cache. LoadSong reads the
  // flag to tell the two apart.
  isDownloading = true;
  StartCoroutine(FetchToCache(std::move(url), file, std::move(expected), song, isSaveLocal,
                              std::move(onResult), {}));
  if (onStartDownload.ListenerCount() > 0) onStartDownload.Invoke();
}

// Here `file` is the finished path, used as given and not passed through CacheFile. No entry is
// expected inside, and an existing file is not looked for first, so the bundle is fetched again
// and replaces it.
void AssetBundleManager::StartDownloadToCache(std::string url, std::string file,
                                              std::function<void(bool ok)> onResult,
                                              ProgressFn onUpdate) {
  StartCoroutine(FetchToCache(
      std::move(url), std::move(file), {}, false, true,
      [onResult = std::move(onResult)](bool ok, const std::string& why) {
        if (!why.empty())
          eng::Debug::LogError(
              "AssetBundleManager > DownloadAsset_WWW : Failed to download asset " + why);
        if (onResult) onResult(ok);
      },
      std::move(onUpdate)));
}

namespace {
/// Partial downloads of `file` left by an earlier run that stopped mid-transfer.
void RemoveStalePartials(const std::string& file) {
  namespace fs = std::filesystem;
  const fs::path target(file);
  // The prefix includes the whole file name: for "veil" it matches "veil.part3" but not
  // "veil2.part1", which belongs to another bundle.
  const std::string prefix = target.filename().string() + ".part";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(target.parent_path(), ec))
    if (e.path().filename().string().starts_with(prefix)) fs::remove(e.path(), ec);
}
}  // namespace

// Downloads to a partial file, checks it, then renames it. On failure onResult gets false with a
// reason still to be logged, or with an empty one when it is already logged or the player
// cancelled.
eng::Routine AssetBundleManager::FetchToCache(std::string url, std::string file, Expected expected,
                                              bool showPercent, bool keep, CacheResultFn onResult,
                                              ProgressFn onUpdate) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The partial file is written in the same folder as the target, so the folder must exist before
  // the request starts.
  fs::create_directories(fs::path(file).parent_path(), ec);
  if (ec) {
    onResult(false, "cannot create the folder of " + file + ": " + ec.message());
    co_return;
  }
  RemoveStalePartials(file);
  // The bundle arrives beside its cache name and takes that name only once it is whole and
  // checked: a partial or broken file never counts as downloaded.
  const std::string part = file + ".part" + std::to_string(++partials_);
  auto state = std::make_shared<FetchState>();
  std::shared_ptr<http::Request> request = http::Current().GetToFile(
      url, part, maxBundleBytes, [state](float f) { state->progress = f; },
      [state](const http::Response& r) {
        state->response = r;
        state->done = true;
      });
  requests_.push_back(request);
  StallWatch stall;
  bool cancelled = false;
  // A flag left set by an earlier back-out is not this download's: only a new one cancels it.
  bool sawClear = !IsCancelLoading();
  while (!state->done) {
    if (!IsCancelLoading()) {
      sawClear = true;
    } else if (sawClear) {  // the player backed out of the loading screen
      cancelled = true;
      break;
    }
    if (onUpdate) onUpdate(state->progress);
    if (showPercent) ShowProgress(state->progress);
    if (stall.Stalled(state->progress)) OfferBack();
    co_await eng::NextFrame{};
  }
  std::erase(requests_, request);
  if (cancelled) {
    // The request is stopped before the file is removed, so that the client is not still writing
    // to it.
    request->Cancel();  // the client removes what it wrote
    fs::remove(part, ec);
    eng::Debug::Log("AssetBundleManager: download of " + url + " cancelled");
    onResult(false, "");
    co_return;
  }
  if (!state->response.ok) {
    eng::Debug::LogError("AssetBundleManager: download of " + url +
                         " failed: " + state->response.error);
    fs::remove(part, ec);
    onResult(false, "");
    co_return;
  }
  eng::Debug::Log("AssetBundleManager > DownloadAsset_WWW : download success");
  if (!keep) {
    fs::remove(part, ec);
    co_return;
  }
  std::string why;
  // The check comes before the rename; the other way round, a broken bundle would pass for a
  // cached one at the next request.
  if (!CheckBundle(part, expected, why)) {
    fs::remove(part, ec);
    onResult(false, url + " is not a usable bundle: " + why);
    co_return;
  }
  // Both names are in one folder and so on one file system, which lets the rename take effect
  // without copying the data.
  fs::rename(part, file, ec);
  if (ec) {
    fs::remove(part, ec);
    onResult(false, "cannot move it into " + file + ": " + ec.message());
    co_return;
  }
  onResult(true, "");
}

// Opens the archive, verifies its entries and, when one is expected, looks for it by name and
// kind. `why` is filled on failure and completes the caller's "is not a usable bundle" message.
bool AssetBundleManager::CheckBundle(const std::string& file, const Expected& expected,
                                     std::string& why) {
  auto bundle = eng::AssetBundle::LoadFromFile(file);
  if (!bundle) {
    why = "it does not open as an archive";
    return false;
  }
  bool ok = bundle->VerifyEntries(why);
  // Looked up only if the entries verified, so the first reason found is the one that stays in
  // `why`.
  if (ok && expected && !bundle->Contains(expected->first, expected->second)) {
    why = "it holds no " + expected->first;
    ok = false;
  }
  // Closed on success and failure alike, before the caller renames or removes the file.
  bundle->Unload(false);
  return ok;
}

}  // namespace Core
