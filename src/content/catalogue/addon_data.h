#pragma once
// Level add-on records as the catalogue holds them. What the add-ons do during a song is the
// session's business; these are plain data.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/asset_path.h"

namespace Core {

/// Base of every level add-on record. Held through `std::shared_ptr<const AddonData>`;
/// the concrete kind is found with dynamic_cast (or by `addOnType`).
struct AddonData {
  enum class AddOnType : int32_t { ChangeTheme = 0, LevelCustom = 1 };

  /// Base of the timed steps.
  struct DataDefault {
    float time = 0;  // song seconds after which the step applies
    bool isStream = false;
  };

  AddOnType addOnType = AddOnType::ChangeTheme;

  AddonData() = default;
  virtual ~AddonData() = default;
};

/// Swaps the opponent's animator and the background at given song times.
struct AddonChangeTheme : AddonData {
  struct Data : DataDefault {
    std::string animatorPath;    // packaged controller, may be empty
    std::string backgroundPath;  // packaged sprite, may be empty
  };
  std::vector<Data> data;  // ascending `time`
};

/// Brings a whole extra stage object, packaged or downloaded.
struct AddonCustomLevel : AddonData {
  AddonCustomLevel() { addOnType = AddOnType::LevelCustom; }
  AssetPath path;
  bool isUnloadCharacter = true;
};

using AddonList = std::vector<std::shared_ptr<const AddonData>>;

}  // namespace Core
