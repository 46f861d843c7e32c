#pragma once
// Which song a battle plays: its place in the catalogue, the difficulty, and its rows.
#include <string>

#include "gameplay/chart/chart_records.h"

namespace Core {

struct ConfigSongData;
struct ConfigWeekData;

struct BattleSong {
  int indexMod = 0, indexWeek = 0, indexSongOfWeek = 0;
  Difficult difficult = Difficult::Easy;
  const ConfigWeekData* configWeekData = nullptr;
  const ConfigSongData* configSongData = nullptr;  // chart, beat, stream flag
  std::string currentLevelName;
};

}  // namespace Core
