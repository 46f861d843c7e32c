// AssetPath's download and load operations, on top of the bundle manager.
#include "content/asset_path.h"

#include <filesystem>

#include "content/bundles/asset_bundle_manager.h"
#include "content/file_helper.h"
#include "platform/engine/log.h"

namespace Core {

namespace {
std::string CacheFileOf(const AssetPath& p) { return AssetBundleManager::CacheFile(p.remotePath); }
}  // namespace

// Existence is the whole test: a cache file that cannot be opened still counts as downloaded until
// LoadAny removes it. A filesystem error reads as false through `ec` instead of throwing.
bool AssetPath::IsDownloaded() const {
  if (isLocal) return true;
  std::error_code ec;
  return std::filesystem::exists(CacheFileOf(*this), ec);
}

void AssetPath::Download(const std::function<void(bool)>& complete,
                         const std::function<void(float)>& onUpdate) const {
  // Progress goes to 1 on failure too, so only the flag given to `complete` tells the outcome.
  // Either callback may be empty.
  auto done = [complete, onUpdate](bool ok) {
    if (onUpdate) onUpdate(1);
    if (complete) complete(ok);
  };
  // Already present content answers synchronously, before Download returns, and here `complete`
  // runs ahead of the final progress call, the reverse of `done`.
  if (IsDownloaded()) {
    if (complete) complete(true);
    if (onUpdate) onUpdate(1);
    return;
  }
  const std::string file = CacheFileOf(*this);
  const std::string url = AssetBundleManager::ResolveAddress("Android/" + remotePath);
  if (file.empty() || url.empty()) {  // refused, with the reason logged
    done(false);
    return;
  }
  AssetBundleManager::Instance()->StartDownloadToCache(url, file, done, onUpdate);
}

void AssetPath::Download() const {
  if (isLocal) {
    eng::Debug::Log("Is Local");
    return;
  }
  Download([](bool ok) { eng::Debug::Log("Save: " + std::string(ok ? "True" : "False")); },
           [](float f) { eng::Debug::Log(std::to_string(f)); });
}

std::shared_ptr<eng::Asset> AssetPath::LoadAny(const std::string& customNameBundle,
                                               eng::Resources::AssetKind kind) const {
  if (isLocal) return eng::Resources::LoadAny(localPath, kind);
  std::string name = customNameBundle;
  // Without a custom name the asset is looked up by the last path segment: "LevelCustom/Y" gives
  // "Y", and a path with no slash is used whole.
  if (name.empty()) {
    const size_t slash = remotePath.find_last_of('/');
    name = slash == std::string::npos ? remotePath : remotePath.substr(slash + 1);
  }
  const std::string file = CacheFileOf(*this);
  auto bundle = eng::AssetBundle::LoadFromFile(file);
  std::shared_ptr<eng::Asset> asset = bundle ? bundle->LoadAny(name, kind) : nullptr;
  if (bundle && !asset) eng::Debug::LogError("AssetPath: no " + name + " in bundle " + remotePath);
  if (bundle) bundle->Unload(false);
  // A cached bundle that cannot give its asset goes, so the next try fetches it again.
  std::error_code ec;
  // Reached both when the bundle would not open and when it lacks `name`, so a wrong
  // `customNameBundle` also costs the cached file. `remove` returns false if nothing was there,
  // which keeps a never downloaded bundle from logging the warning.
  if (!asset && !file.empty() && std::filesystem::remove(file, ec))
    eng::Debug::LogWarning("AssetPath: dropped unreadable cache file " + file);
  return asset;
}

// Only an empty path gets the folder prefix, so a path already set is kept.
void AssetPath::LevelCustom() {
  if (remotePath.empty()) remotePath = "LevelCustom/";
}
void AssetPath::Music() {
  if (remotePath.empty()) remotePath = "Animator/";
}
void AssetPath::BG() {
  if (remotePath.empty()) remotePath = "Backgrounds/";
}

}  // namespace Core
