#pragma once
// The mode tree of the catalogue ("Configs/Config Mod"): chart names, timing unit and music
// source per song, with the same index rules as ConfigGameplay.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "content/catalogue/mod_records.h"

namespace Core {

class ConfigMod {
 public:
  static constexpr std::string_view kResourcePath = "Configs/Config Mod";

  /// Modes in order; an empty slot stands for a null entry in the asset.
  std::vector<std::optional<Core::ConfigModData>> data;

  static const ConfigMod& Instance();

  /// The mode at `index`; the first mode when `index` is out of range or the entry is empty.
  static const Core::ConfigModData& ConfigModData(int index);
  /// Null when either index is out of range.
  static const Core::ConfigWeekData* ConfigWeekData(int indexMod, int indexWeek);
  /// Null when any index is out of range.
  static const Core::ConfigSongData* ConfigSongData(int indexMod, int indexWeek, int indexSong);

  static void Read(const nlohmann::json& doc, ConfigMod& out);
};

}  // namespace Core
