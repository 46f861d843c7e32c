/*
 * Turns a resource path and a kind into a shared asset, from files under the root folder or from a
 * registered prefab builder. LoadAny is the central path: it looks in the runtime's cache, checks
 * the path, hands it to the loader for its kind, then names and stores what came back.
 * Asynchronous loads take the same path at once and only hold back the delivery until a later
 * frame. The root folder and the prefab table are process-wide and outlast a Runtime, while the
 * cache and the waiting requests are services of the current one.
 */
#include "platform/engine/resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/animator_json.h"
#include "engine/audio_decode.h"
#include "engine/frame_work.h"
#include "engine/image_decode.h"
#include "engine/resources_internal.h"
#include "engine/runtime_state.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/paths.h"
#include "platform/engine/runtime.h"
#include "platform/engine/time.h"

namespace eng {

namespace {
namespace fs = std::filesystem;

// A runtime made without an assets folder keeps whatever root was set last. The cache does not
// record the root, so set it before loading anything.
std::string& RootFolder() {
  static std::string root = "assets";
  return root;
}
std::map<std::string, std::function<GameObject*(GameObject*)>, std::less<>>& Prefabs() {
  static std::map<std::string, std::function<GameObject*(GameObject*)>, std::less<>> prefabs;
  return prefabs;
}

// Holds a strong reference to each asset, so an asset stays loaded until UnloadUnusedAssets finds
// nobody else using it.
struct ResourceCache : RuntimeService {
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
};

/// Requests waiting for the next frame.
class DeferredCompletions : public RuntimeService {
 public:
  DeferredCompletions() {
    hook_ = Runtime::Current().AddPhaseHook(FramePhase::Input, [this] { Tick(); });
  }
  ~DeferredCompletions() override {
    // A runtime destroys its services before it clears the current pointer, so during that
    // teardown the hook can still be removed.
    if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
  }
  void Add(std::shared_ptr<AsyncOperation> op, std::function<void()> finish) {
    pending_.push_back({std::move(op), std::move(finish), Time::frameCount()});
  }

 private:
  struct Pending {
    std::shared_ptr<AsyncOperation> op;
    std::function<void()> finish;
    int64_t frame;
  };
  void Tick() {
    int64_t now = Time::frameCount();
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
      // A request made in frame 5 has frame 5, so it stays while now is 5 and is taken when now is
      // 6.
      if (p.frame >= now) return false;
      // Due requests move to their own list first, because a callback that calls Add could
      // otherwise grow pending_ while it is being walked.
      due.push_back(std::move(p));
      return true;
    });
    // Completion callbacks may queue more requests; those wait for the frame after.
    for (auto& p : due) {
      // The result goes in before the operation is marked done, so whoever sees it complete also
      // finds its asset.
      if (p.finish) p.finish();
      p.op->SetProgress(1);
      p.op->Complete();
    }
  }
  int hook_ = 0;
  std::vector<Pending> pending_;
};

// "ui/icons/star" gives "star"; a path without a slash comes back whole.
std::string BaseName(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::shared_ptr<Asset> LoadText(const std::string& base) {
  // The order is the priority: with both a .json and a .txt present, the .json is loaded.
  for (const char* ext : {".json", ".txt", ".bytes"}) {
    if (auto bytes = detail::ReadBytes(base + ext)) {
      auto t = std::make_shared<TextAsset>();
      t->text.assign(bytes->begin(), bytes->end());
      return t;
    }
  }
  return nullptr;
}

std::shared_ptr<Asset> LoadSprite(const std::string& base, std::string_view path) {
  auto png = detail::ReadBytes(base + ".png");
  if (!png) return nullptr;
  auto sidecarBytes = detail::ReadBytes(base + ".sprite.json");
  std::string sidecar = sidecarBytes ? std::string(sidecarBytes->begin(), sidecarBytes->end()) : "";
  // A null sidecar tells MakeSprite that there was no such file, which an empty string could not.
  auto sprite =
      detail::MakeSprite(std::move(png), sidecarBytes ? &sidecar : nullptr, base + ".png");
  if (sprite) sprite->path = std::string(path);
  return sprite;
}

std::shared_ptr<Asset> LoadClip(const std::string& base) {
  // The first file that can be read decides the result; if MakeClip returns null for the .ogg, the
  // .wav is not tried.
  for (const char* ext : {".ogg", ".wav"}) {
    if (auto bytes = detail::ReadBytes(base + ext))
      return detail::MakeClip(std::move(bytes), base + ext);
  }
  return nullptr;
}

std::shared_ptr<Asset> LoadController(const std::string& base) {
  auto bytes = detail::ReadBytes(base + ".controller.json");
  if (!bytes) return nullptr;
  return detail::ParseAnimatorController(
      std::string(bytes->begin(), bytes->end()), base + ".controller.json",
      [](const std::string& frame) -> std::shared_ptr<const Sprite> {
        // Frame names are resource paths under the root, not paths relative to the controller's
        // file.
        return Resources::Load<Sprite>(frame);
      });
}
}  // namespace

detail::Bytes detail::ReadBytes(const fs::path& file) {
  std::error_code ec;
  // With the error code, a missing or unreachable path gives false here instead of throwing.
  if (!fs::is_regular_file(file, ec)) return nullptr;
  // The name is built only when work notes are on, which spares the string on ordinary loads.
  const std::string name = detail::WorkNotesOn() ? file.string() : std::string();
  detail::WorkTimer timer("read", name);
  // Opening at the end lets tellg report the size; the seek below goes back before reading. An
  // empty file gives an empty buffer, not null.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return nullptr;
  auto size = static_cast<std::streamoff>(in.tellg());
  auto bytes = std::make_shared<std::vector<uint8_t>>(
      static_cast<size_t>(std::max<std::streamoff>(size, 0)));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes->data()), size)) return nullptr;
  return bytes;
}

void detail::CompleteNextFrame(std::shared_ptr<AsyncOperation> op, std::function<void()> finish) {
  Runtime::Current().Service<DeferredCompletions>().Add(std::move(op), std::move(finish));
}

void Resources::SetRoot(std::string folder) { RootFolder() = std::move(folder); }
const std::string& Resources::Root() { return RootFolder(); }

void Resources::RegisterPrefab(std::string path, std::function<GameObject*(GameObject*)> build) {
  Prefabs()[std::move(path)] = std::move(build);
}

// Returns null on failure and does not cache it, so a file or prefab that turns up later is found
// by the next call.
std::shared_ptr<Asset> Resources::LoadAny(std::string_view path, AssetKind kind) {
  auto& cache = Runtime::Current().Service<ResourceCache>();
  // The kind is part of the key because one path can name assets of several kinds: kind number 2
  // with "ui/icon" gives "2:ui/icon".
  std::string key = std::to_string(static_cast<int>(kind)) + ":" + std::string(path);
  // A hit can come before the path check, since only paths that passed it are ever stored.
  if (auto it = cache.assets.find(key); it != cache.assets.end()) return it->second;
  std::shared_ptr<Asset> asset;
  const auto inside = paths::Contained(path);
  if (!inside) {
    Debug::LogError("Refused the resource path \"" + std::string(path) +
                    "\": it leads outside the packaged assets");
    return nullptr;
  }
  std::string base = Root() + "/" + *inside;
  switch (kind) {
    case AssetKind::Text:
      asset = LoadText(base);
      break;
    case AssetKind::Sprite:
      asset = LoadSprite(base, path);
      break;
    case AssetKind::Audio:
      asset = LoadClip(base);
      break;
    case AssetKind::Controller:
      asset = LoadController(base);
      break;
    case AssetKind::Prefab: {
      auto it = Prefabs().find(path);
      if (it != Prefabs().end()) {
        auto p = std::make_shared<Prefab>();
        p->build = it->second;
        asset = p;
      }
      break;
    }
  }
  if (!asset) return nullptr;
  asset->name = BaseName(path);
  cache.assets[key] = asset;
  return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAnyAsync(std::string_view path, AssetKind kind) {
  auto request = std::make_shared<ResourceRequest>();
  // The loading itself happens here and blocks. A failed load still completes next frame, with a
  // null asset, and the waiting callback keeps a loaded asset from being unloaded meanwhile.
  auto asset = LoadAny(path, kind);
  detail::CompleteNextFrame(request, [request, asset] { request->asset = asset; });
  return request;
}

// A use count of 1 means that the cache is the only owner left.
void Resources::UnloadUnusedAssets() {
  auto& cache = Runtime::Current().Service<ResourceCache>();
  // Dropping a controller frees its frames' last outside holder, so repeat until nothing goes.
  while (std::erase_if(cache.assets, [](auto& p) { return p.second.use_count() == 1; }) > 0) {
  }
}

GameObject* Instantiate(const Prefab& prefab, GameObject* parent) {
  if (!prefab.build) {
    Debug::LogError("Cannot instantiate prefab " + prefab.name + ": it has no builder");
    return nullptr;
  }
  // Held lifecycle calls let the builder set fields before Awake, as in a scene build.
  detail::BeginBuild();
  GameObject* made = nullptr;
  try {
    // A standard exception is caught here so that EndBuild still runs and ends the hold; the
    // caller then gets null.
    made = prefab.build(parent);
  } catch (const std::exception& e) {
    Debug::LogError("Building prefab " + prefab.name + " failed: " + e.what());
  }
  detail::EndBuild();
  return made;
}

std::shared_ptr<AnimatorController> LoadAnimatorController(std::string_view path) {
  return Resources::Load<AnimatorController>(path);
}

}  // namespace eng
