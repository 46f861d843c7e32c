#pragma once
// The mode tree of the catalogue: chart and music of every song, same shape as the gameplay tree.
#include <string>
#include <vector>

namespace Core {

/// Chart and music of one song.
struct ConfigSongData {
  std::string nameSong;  // the level name ("Tutorial" picks the tutorial spawner)
  /// Base of "Jsons/<nameJson>-<difficulty>", "Sounds/Inst-<nameJson>" and bundle
  /// "inst-<nameJson>".
  std::string nameJson;
  bool hasVoices = false;
  float valueBeat = 1000.0f;  // chart time units per second
  bool isStream = true;       // music comes from a downloaded bundle
};

struct ConfigWeekData {
  std::string name;
  std::vector<ConfigSongData> configSongDatas;
};

struct ConfigModData {
  std::string nameMode;
  std::string nameAssetBundle;
  std::vector<ConfigWeekData> configWeekDatas;
};

}  // namespace Core
