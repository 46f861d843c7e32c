#pragma once
// Where one level add-on asset lives: packaged with the game or in a downloadable bundle.
#include <string>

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
};

}  // namespace Core
