#pragma once
// Where one level add-on asset lives: packaged with the game or in a downloadable bundle.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/resources.h"

namespace Core {

/// Names one add-on asset. The download and load operations belong to the bundle manager's
/// side; the catalogue only carries the record.
struct AssetPath {
  bool isLocal = false;
  /// Packaged-resource path, used when `isLocal`.
  std::string localPath;
  /// Bundle path below the content base address and below the cache folder, such as
  /// "LevelCustom/GlitchVeil".
  std::string remotePath;
  float downloadPercent = 0;

  // Operations, in content/bundles/asset_path.cpp.
  /// True when packaged, else whether its cache file exists.
  bool IsDownloaded() const;
  /// Makes sure the bundle is cached; `complete` gets success, `onUpdate` progress and
  /// finally 1. A failed fetch reports 1 and then false.
  void Download(const std::function<void(bool)>& complete,
                const std::function<void(float)>& onUpdate) const;
  /// Download with callbacks that only log.
  void Download() const;
  /// The packaged asset at `localPath`, or the asset `customNameBundle` (empty: the last
  /// segment of `remotePath`) from the cached bundle; null when there is none.
  template <class T>
  std::shared_ptr<T> LoadObject(const std::string& customNameBundle = {}) const {
    return std::dynamic_pointer_cast<T>(LoadAny(customNameBundle, eng::Resources::Kind<T>()));
  }
  std::shared_ptr<eng::Asset> LoadAny(const std::string& customNameBundle,
                                      eng::Resources::AssetKind kind) const;
  /// Authoring helpers: fill an empty `remotePath` with a folder.
  void LevelCustom();
  void Music();
  void BG();
};

}  // namespace Core
