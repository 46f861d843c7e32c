#pragma once
// Which song a battle plays: its place in the catalogue, the difficulty, and its rows.
#include <memory>
#include <string>

#include "content/catalogue/mod_records.h"
#include "content/import/imported_song.h"
#include "gameplay/chart/chart_records.h"

namespace Core {

/// A song of the songs folders as a battle plays it: its chart, where its clip starts and the
/// catalogue row that stands in for it (its name, a beat of 1000 chart units a second).
struct ImportedPlay {
  Import::ImportedChart chart;
  std::string file;      // the song's file, as the library names it
  double offset = 0;     // the song's own offset, seconds (+ later)
  double clipStart = 0;  // seconds of a long intro the clip starts past
  double preRoll = 0;    // seconds of silence laid before a clip whose first note is early
  ConfigSongData row;
};

struct BattleSong {
  int indexMod = 0, indexWeek = 0, indexSongOfWeek = 0;
  Difficult difficult = Difficult::Easy;
  const ConfigWeekData* configWeekData = nullptr;
  const ConfigSongData* configSongData = nullptr;  // chart, beat, stream flag
  std::string currentLevelName;
  /// Set for a song of the songs folders: then the indexes name the stage it plays on, and
  /// configSongData points into it.
  std::shared_ptr<const ImportedPlay> imported;
};

}  // namespace Core
