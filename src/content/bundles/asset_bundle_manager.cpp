/*
 * Reads the bundle lists into tables from name to address and brings songs, animators and
 * backgrounds from there to the battle. RemoteConfigUpdate has to fill the tables first, since a
 * name that is not found abandons the load. Each request resolves its address and goes through
 * CacheDownload, and the content is then loaded from the cache file. Failures mostly end in
 * AbandonLoad, which tells the listener, and a cache file that does not open is deleted so that a
 * later request fetches it anew. The counter songLoad_ marks which song load is current.
 */
#include "content/bundles/asset_bundle_manager.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/bundles/asset_bundle_listener.h"
#include "content/file_helper.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/http.h"
#include "platform/tween.h"

namespace Core {

namespace {
// LoadAnimator and LoadBackground use this to find their cache files, so it must give the same
// result as the lower-casing in CacheDownload.
std::string ToLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The "path" array of a bundle list, or nothing when the text has none (or is not JSON).
std::optional<nlohmann::json> PathArray(const std::string& text, const char* what) {
  // The last argument turns exceptions off: malformed text gives a discarded value, tested below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded()) {
    eng::Debug::LogError(std::string("AssetBundleManager: bundle list ") + what +
                         " is not JSON; keeping the previous entries");
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("path") || !doc["path"].is_array()) return std::nullopt;
  return doc["path"];
}

// A missing key or a value that is not a string reads as empty text instead of throwing.
std::string Str(const nlohmann::json& entry, const char* key) {
  auto it = entry.find(key);
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool AssetBundleManager::IsCancelLoading() { return AssetBundleListener::Get().IsLoadCancelled(); }

void AssetBundleManager::RemoteConfigUpdate() {
  if (soundData) {
    if (auto paths = PathArray(soundData->text, "soundData")) {
      // Cleared only once the new list has been read, so a malformed one leaves the earlier songs
      // available. When a name is listed twice, emplace keeps the first entry.
      _songDatabase.clear();
      for (const auto& e : *paths) {
        if (!e.is_object()) continue;
        const std::string name = Str(e, "name"), android = Str(e, "android");
        if (!_songDatabase.emplace(name, AssetBundleItem(name, android, android)).second)
          eng::Debug::LogError("AssetBundleManager: song bundle " + name + " listed twice");
      }
    }
  }
  if (animatorData) GetDataToDictionary(animatorDataBase, animatorData->text);
  if (bgData) GetDataToDictionary(bgDatabase, bgData->text);
  eng::Debug::Log("AssetBundleManager: read " + std::to_string(_songDatabase.size()) +
                  " song names and addresses");
}

void AssetBundleManager::GetDataToDictionary(AssetBundleDatabase& database,
                                             const std::string& text) {
  auto paths = PathArray(text, "text");
  if (!paths) return;
  database.clear();
  for (const auto& e : *paths) {
    if (!e.is_object()) continue;
    const std::string name = Str(e, "name"), android = Str(e, "android");
    database.emplace(name, AssetBundleItem(name, android, android));  // first one wins
  }
}

// Starts the load of one song and makes any earlier one obsolete: if load 4 is still waiting when
// this takes number 5, SongLoadDropped(4) turns true and load 4 ends without handing over its
// music.
void AssetBundleManager::GetSongFromBundle(const std::string& nameBundle,
                                           const std::string& nameSong) {
  eng::Debug::Log("start down");
  const uint64_t load = ++songLoad_;
  auto it = _songDatabase.find(nameBundle);
  if (it == _songDatabase.end()) {
    AbandonLoad("song bundle " + nameBundle + " is not in the song list");
    return;
  }
  // Must be cleared before CacheDownload, which sets it again only if it starts a transfer.
  isDownloading = false;
  const std::string path = "/" + nameBundle;
  CacheDownload(
      CacheKind::Song, ResolveAddress(it->second.android), path,
      [this, path, nameSong, load] {
        eng::Debug::Log("Success");
        // The number captured at the request is passed on, not the counter's present value;
        // otherwise a late download would pass for the newest load.
        StartCoroutine(LoadSong(path, "Inst-" + nameSong + ".mp3", load));
      },
      [this, nameBundle] {
        eng::Debug::Log("Fail");
        AbandonLoad("song bundle " + nameBundle + " could not be downloaded");
      },
      true, std::pair{"Inst-" + nameSong + ".mp3", eng::Resources::AssetKind::Audio});
}

// Joins the current load without taking a new number, so it does not make a running one obsolete.
eng::Routine AssetBundleManager::LoadAsset(std::string path, std::string objectNameToLoad) {
  return LoadSong(std::move(path), std::move(objectNameToLoad), songLoad_);
}

bool AssetBundleManager::SongLoadDropped(uint64_t load) const {
  return load != songLoad_ || IsCancelLoading();
}

// Opens the cached bundle, loads the clip and hands it to the listener once the stage is ready.
// Whether the load is still wanted is asked again after the long waits, because the player may
// leave or choose another song during them.
eng::Routine AssetBundleManager::LoadSong(std::string path, std::string objectNameToLoad,
                                          uint64_t load) {
  eng::Debug::Log("LoadAsset: " + objectNameToLoad);
  const std::string file = CacheFile(path);
  auto bundleRequest = eng::AssetBundle::LoadFromFileAsync(file);
  co_await eng::NextFrame{};
  if (!bundleRequest->isDone()) co_await bundleRequest;
  std::shared_ptr<eng::AssetBundle> bundle = bundleRequest->bundle;
  if (!bundle) {
    // The broken file goes even if nobody wants this load any more. AbandonLoad is kept for a
    // current load, since it would otherwise send the player out of a battle started later.
    DropBrokenCacheFile(file);
    if (!SongLoadDropped(load)) AbandonLoad("song bundle " + path + " does not open");
    co_return;
  }
  eng::Debug::Log(objectNameToLoad);
  for (const std::string& name : bundle->GetAllAssetNames()) eng::Debug::Log(name);
  // Requested before the waits below so that loading can overlap them; the result is collected
  // only after the stage is ready.
  auto clipRequest = bundle->LoadAssetAsync<eng::AudioClip>(objectNameToLoad);
  co_await eng::NextFrame{};
  // The request may not have finished after one frame, in which case the name asked for is logged
  // instead.
  eng::Debug::Log("load: " + (clipRequest->asset ? clipRequest->asset->name : objectNameToLoad));

  if (!isDownloading) {
    // Cached music: the bar gets a short show of progress instead of the real fetch's.
    if (AssetBundleListener::Get().IsStageReady()) {
      // The tween may outlive the manager, so it holds a handle that is tested on each step and
      // not a bare pointer.
      eng::Handle<AssetBundleManager> self(this);
      eng::tween::To(
          [self](float v) {
            if (self) self->ShowProgress(v);
          },
          0.0f, 1.0f, 1.0f, &gameObject());
    }
    co_await eng::WaitForSeconds{2};
  }
  if (SongLoadDropped(load)) {
    bundle->Unload(false);
    co_return;
  }
  // A dropped load must end this wait too, or the coroutine could wait on for a stage that never
  // becomes ready, with the bundle still open.
  co_await eng::WaitUntil{
      [this, load] { return AssetBundleListener::Get().IsStageReady() || SongLoadDropped(load); }};
  // A battle the player left never gets its music.
  if (SongLoadDropped(load)) {
    bundle->Unload(false);
    co_return;
  }
  if (!clipRequest->isDone()) co_await clipRequest;
  auto clip = std::dynamic_pointer_cast<eng::AudioClip>(clipRequest->asset);
  bundle->Unload(false);
  if (!clip) {
    // Deleting the file matters here: left in place, it would count as cached and fail the same
    // way on each later try.
    DropBrokenCacheFile(file);
    AbandonLoad("song bundle " + path + " holds no " + objectNameToLoad);
    co_return;
  }
  AssetBundleListener::Get().OnSongReady(std::move(clip));
}

// For a cached bundle onReady runs before this returns; otherwise it runs when the download is
// done. The cache file has a lower-case name, but the controller expected inside keeps the case of
// nameBundle, as LoadAnimator looks it up.
void AssetBundleManager::CheckDownloadAnimator(const std::string& nameBundle,
                                               std::function<void()> onReady) {
  auto it = animatorDataBase.find(nameBundle);
  if (it == animatorDataBase.end()) {
    AbandonLoad("animator bundle " + nameBundle + " is not in the animator list");
    return;
  }
  CacheDownload(
      CacheKind::Animator, ResolveAddress(it->second.android), "/" + ToLower(nameBundle),
      std::move(onReady),
      [this, nameBundle] {
        eng::Debug::Log("fail to download animator");
        AbandonLoad("animator bundle " + nameBundle + " could not be downloaded");
      },
      true, std::pair{nameBundle, eng::Resources::AssetKind::Controller});
}

// Loads the controller straight away, from a bundle that should already be cached; the result is
// null when there is none. The "base" and "dad" bundles are not read directly, but stay open until
// the controller has been loaded.
std::shared_ptr<eng::AnimatorController> AssetBundleManager::LoadAnimator(const std::string& name) {
  const std::string streaming = eng::Resources::Root() + "/StreamingAssets/";
  auto base = eng::AssetBundle::LoadFromFile(streaming + "base");
  auto dad = eng::AssetBundle::LoadFromFile(streaming + "dad");
  const std::string file = CacheFile(ToLower(name));
  auto cached = eng::AssetBundle::LoadFromFile(file);
  std::shared_ptr<eng::AnimatorController> controller;
  if (cached) {
    controller = cached->LoadAsset<eng::AnimatorController>(name);
    if (!controller) {
      eng::Debug::LogError("AssetBundleManager: no controller " + name + " in " + file);
      cached->Unload(false);
      // Emptied so that the loop below does not unload it a second time.
      cached.reset();
      DropBrokenCacheFile(file);
    }
  } else {
    DropBrokenCacheFile(file);
  }
  for (auto* b : {&base, &dad, &cached})
    if (*b) (*b)->Unload(false);
  return controller;
}

// The callback comes from LoadBackground, after the cached bundle has been opened. The lower-case
// name serves as both the cache file and the entry looked for inside it.
void AssetBundleManager::CheckDownloadBg(const std::string& nameBundle, SpriteFn callback) {
  eng::Debug::Log("check download " + nameBundle);
  auto it = bgDatabase.find(nameBundle);
  if (it == bgDatabase.end()) {
    AbandonLoad("background bundle " + nameBundle + " is not in the background list");
    return;
  }
  const std::string lower = ToLower(nameBundle);
  CacheDownload(
      CacheKind::Background, ResolveAddress(it->second.android), "/" + lower,
      [this, lower, callback = std::move(callback)] {
        StartCoroutine(LoadBackground(lower, callback));
      },
      [this, nameBundle] {
        eng::Debug::Log("fail");
        AbandonLoad("background bundle " + nameBundle + " could not be downloaded");
      },
      true, std::pair{lower, eng::Resources::AssetKind::Sprite});
}

eng::Routine AssetBundleManager::LoadBackground(std::string name, SpriteFn callback) {
  const std::string file = CacheFile(name);
  auto request = eng::AssetBundle::LoadFromFileAsync(file);
  if (!request->isDone()) co_await request;
  std::shared_ptr<eng::AssetBundle> bundle = request->bundle;
  if (!bundle) {
    DropBrokenCacheFile(file);
    AbandonLoad("background bundle " + name + " does not open");
    co_return;
  }
  std::shared_ptr<eng::Sprite> sprite;
  if (auto texture = bundle->LoadAsset<eng::Sprite>(name)) {
    // The whole texture, centred, 100 pixels per unit, whatever the bundle's own sprite says.
    sprite = std::make_shared<eng::Sprite>(*texture);
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
  } else {
    eng::Debug::LogError("AssetBundleManager: no texture " + name + " in " + file);
    bundle->Unload(false);
    DropBrokenCacheFile(file);
  }
  // Also called with null when the bundle holds no such texture, so the receiver must test the
  // sprite. A bundle that does not open ends in AbandonLoad above, without this call.
  if (callback) callback(sprite);
  bundle->Unload(false);
  eng::Debug::Log("success " + name);
}

void AssetBundleManager::StartDownloadAddon() {
  eng::Debug::Log("AssetBundleManager: add-on already cached");
}

void AssetBundleManager::DropBrokenCacheFile(const std::string& file) {
  // CacheFile returns an empty name for one it refused, and there is nothing to delete then.
  if (file.empty()) return;
  std::error_code ec;
  if (std::filesystem::remove(file, ec))
    eng::Debug::LogWarning("AssetBundleManager: dropped unreadable cache file " + file);
}

void AssetBundleManager::AbandonLoad(const std::string& reason) {
  eng::Debug::LogError("AssetBundleManager: " + reason + "; back to the song list");
  // Raised before the listener is told. In the other order, a song that the listener started from
  // its callback would be dropped at once.
  ++songLoad_;
  AssetBundleListener::Get().OnLoadAbandoned();
}

int AssetBundleManager::RemovePartialDownloads() {
  namespace fs = std::filesystem;
  std::error_code ec;
  int removed = 0;
  const std::string folder = FileHelper::GetWritablePath(LocalPath());
  std::vector<fs::path> partials;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The last ".part" counts, and only digits may follow its five characters: "veil.part12" is
    // removed, while "veil.part" and "veil.part1x" stay.
    const size_t at = name.rfind(".part");
    if (at == std::string::npos || at + 5 == name.size()) continue;
    if (name.find_first_not_of("0123456789", at + 5) != std::string::npos) continue;
    if (it->is_regular_file(ec)) partials.push_back(it->path());
  }
  // Deleted after the walk has ended, because changing folders while an iterator is going through
  // them gives unspecified results. Each remove that succeeds adds one to the count.
  for (const auto& p : partials) removed += fs::remove(p, ec);
  if (removed > 0)
    eng::Debug::Log("AssetBundleManager: removed " + std::to_string(removed) +
                    " unfinished download(s)");
  return removed;
}

// Clears what an earlier run left behind, before this manager starts downloads of its own.
void AssetBundleManager::Awake() { RemovePartialDownloads(); }

// The requests are cancelled first, so that none is still writing when the partial files are
// removed.
void AssetBundleManager::OnApplicationQuit() {
  for (auto& r : requests_)
    if (r) r->Cancel();
  requests_.clear();
  RemovePartialDownloads();
}

void AssetBundleManager::OnDestroy() {
  // Pending fetches would otherwise call back into a manager that is gone.
  for (auto& r : requests_)
    if (r) r->Cancel();
  requests_.clear();
}

}  // namespace Core
