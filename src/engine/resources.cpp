#include "platform/engine/resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/runtime.h"

namespace eng {

namespace {
std::string& RootFolder() {
  static std::string root = "assets";
  return root;
}
std::map<std::string, std::function<GameObject*(GameObject*)>, std::less<>>& Prefabs() {
  static std::map<std::string, std::function<GameObject*(GameObject*)>, std::less<>> prefabs;
  return prefabs;
}
struct ResourceCache : RuntimeService {
  std::map<std::string, std::shared_ptr<Asset>, std::less<>> assets;
};
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}
std::string BaseName(std::string_view path) {
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

void Resources::SetRoot(std::string folder) { RootFolder() = std::move(folder); }
const std::string& Resources::Root() { return RootFolder(); }

void Resources::RegisterPrefab(std::string path, std::function<GameObject*(GameObject*)> build) {
  Prefabs()[std::move(path)] = std::move(build);
}

std::shared_ptr<Asset> Resources::LoadAny(std::string_view path, AssetKind kind) {
  auto& cache = Runtime::Current().Service<ResourceCache>();
  std::string key = std::to_string(static_cast<int>(kind)) + ":" + std::string(path);
  if (auto it = cache.assets.find(key); it != cache.assets.end()) return it->second;
  std::shared_ptr<Asset> asset;
  std::filesystem::path base = std::filesystem::path(Root()) / std::string(path);
  switch (kind) {
    case AssetKind::Text: {
      for (const char* ext : {".json", ".txt", ".bytes"}) {
        if (auto text = ReadFile(base.string() + ext)) {
          auto t = std::make_shared<TextAsset>();
          t->text = std::move(*text);
          asset = t;
          break;
        }
      }
      break;
    }
    case AssetKind::Prefab: {
      auto it = Prefabs().find(path);
      if (it != Prefabs().end()) {
        auto p = std::make_shared<Prefab>();
        p->build = it->second;
        asset = p;
      }
      break;
    }
    default:
      break;
  }
  if (!asset) return nullptr;
  asset->name = BaseName(path);
  cache.assets[key] = asset;
  return asset;
}

std::shared_ptr<ResourceRequest> Resources::LoadAnyAsync(std::string_view path, AssetKind kind) {
  auto request = std::make_shared<ResourceRequest>();
  request->asset = LoadAny(path, kind);
  request->Complete();
  return request;
}

void Resources::UnloadUnusedAssets() {
  auto& cache = Runtime::Current().Service<ResourceCache>();
  std::erase_if(cache.assets, [](auto& p) { return p.second.use_count() == 1; });
}

}  // namespace eng
