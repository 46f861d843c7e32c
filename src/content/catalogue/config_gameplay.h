#pragma once
// The gameplay tree of the catalogue ("Configs/Config Gameplay"), read through class-level
// accessors. Returned records are shared, read-only views of the run's loaded asset.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>
#include <vector>

#include "content/catalogue/gameplay_records.h"

namespace Core {

class ConfigGameplay {
 public:
  static constexpr std::string_view kResourcePath = "Configs/Config Gameplay";

  /// Modes in order; an empty slot stands for a null entry in the asset.
  std::vector<std::optional<GameplayModData>> data;

  /// The run's loaded asset (read on first use in each Runtime).
  static const ConfigGameplay& Instance();

  /// The mode at `index`; the first mode when `index` is out of range or the entry is empty.
  static const GameplayModData& ConfigModData(int index);
  /// Null when either index is out of range.
  static const GameplayWeekData* ConfigWeekData(int indexMod, int indexWeek);
  /// Null when any index is out of range.
  static const GamePlaySongData* ConfigSongData(int indexMod, int indexWeek, int indexSong);
  static int GetModeLength();
  /// 0 for a mode that does not exist.
  static int GetWeekLength(int indexMode);
  /// 0 for a week that does not exist.
  static int GetSongLength(int indexMode, int indexWeek);
  /// Songs of all weeks of the mode.
  static int GetAllSongInMode(int indexMode);

  /// Fills `out` from the asset's JSON (keys are the record field names).
  static void Read(const nlohmann::json& doc, ConfigGameplay& out);
};

}  // namespace Core
