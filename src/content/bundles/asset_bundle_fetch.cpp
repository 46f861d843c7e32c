// The bundle manager's network side: the fetch routines and the three cache downloads.
#include <filesystem>
#include <string_view>

#include "content/bundles/asset_bundle_manager.h"
#include "content/file_helper.h"
#include "content/bundles/asset_bundle_listener.h"
#include "content/bundles/download_progress.h"
#include "platform/engine/log.h"
#include "platform/engine/paths.h"
#include "platform/http.h"

namespace Core {

namespace {
std::string& Base() {
  static std::string base;
  return base;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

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
  if (!rel || rel->empty() || rel->back() == '/') {
    eng::Debug::LogError("AssetBundleManager: refused the cache name \"" + name +
                         "\": it names no file inside " + LocalPath());
    return "";
  }
  return FileHelper::GetWritablePath(LocalPath()) + "/" + *rel;
}

void AssetBundleManager::ShowProgress(float fraction) const {
  if (!uiLoading) {
    AssetBundleListener::Get().OnDownloadProgress(fraction);
    return;
  }
  if (auto* view = dynamic_cast<DownloadProgress*>(uiLoading.get())) view->ShowTextDownload(fraction);
}

eng::Routine AssetBundleManager::Download(std::string url, ResultFn onResult, ProgressFn onUpdate,
                                          bool showPercent) {
  isDownloading = true;
  return Fetch(std::move(url), std::move(onResult), std::move(onUpdate), showPercent, false);
}

eng::Routine AssetBundleManager::DownloadAsset(std::string url, ResultFn onResult,
                                               ProgressFn onUpdate) {
  return Fetch(std::move(url), std::move(onResult), std::move(onUpdate), false, true);
}

eng::Routine AssetBundleManager::Fetch(std::string url, ResultFn onResult, ProgressFn onUpdate,
                                       bool showPercent, bool logProgress) {
  auto state = std::make_shared<FetchState>();
  std::shared_ptr<http::Request> request = http::Current().Get(
      url, [state](float f) { state->progress = f; },
      [state](const http::Response& r) {
        state->response = r;
        state->done = true;
      });
  requests_.push_back(request);
  while (!state->done) {
    if (onUpdate) onUpdate(state->progress);
    if (logProgress) eng::Debug::Log(std::to_string(state->progress));
    if (showPercent)
      ShowProgress(state->progress);
    co_await eng::NextFrame{};
  }
  std::erase(requests_, request);
  if (!state->response.ok) {
    eng::Debug::LogError("AssetBundleManager: download of " + url +
                         " failed: " + state->response.error);
    if (onResult) onResult(false, nullptr);
    co_return;
  }
  if (onResult) onResult(true, std::make_shared<const Bytes>(std::move(state->response.body)));
}

void AssetBundleManager::StartDownloadAsset(std::string url, ResultFn onResult,
                                            ProgressFn onUpdate) {
  StartCoroutine(DownloadAsset(std::move(url), std::move(onResult), std::move(onUpdate)));
}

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

void AssetBundleManager::CacheDownload(CacheKind kind, std::string url, std::string path,
                                       std::function<void()> onSuccess,
                                       std::function<void()> onFail, bool isSaveLocal) {
  const bool song = kind == CacheKind::Song;
  if (!song) {
    isLoadNewScene = false;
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
  if (std::filesystem::exists(file, ec)) {
    if (onSuccess) onSuccess();
    return;
  }
  auto onResult = [kind, file, onSuccess, onFail, isSaveLocal](bool ok,
                                                               std::shared_ptr<const Bytes> bytes) {
    if (!ok) {
      if (onFail) onFail();
      return;
    }
    eng::Debug::Log("AssetBundleManager > DownloadAsset_WWW : download success");
    if (!isSaveLocal) return;
    try {
      // Temporary file and rename: a crash mid-write never leaves a half bundle that
      // would later count as downloaded.
      FileHelper::ReplaceFile(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), file);
    } catch (const std::exception& e) {
      const std::string line =
          std::string("AssetBundleManager > DownloadAsset_WWW : Failed to download asset ") +
          e.what();
      if (kind == CacheKind::Song)
        eng::Debug::Log(line);
      else
        eng::Debug::LogError(line);
      // Without the cache file the battle cannot start; let the caller take the player back.
      if (onFail) onFail();
      return;
    }
    eng::Debug::Log("save ok: " + file);
    if (kind == CacheKind::Animator)
      eng::Debug::Log("AssetBundleManager > animator saved: " + file);
    if (onSuccess) onSuccess();
  };
  StartCoroutine(Download(url, std::move(onResult), {}, song));
  if (onStartDownload.ListenerCount() > 0) onStartDownload.Invoke();
}

}  // namespace Core
