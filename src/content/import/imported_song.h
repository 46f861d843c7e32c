#pragma once
// Community charts read from their own file formats, before they become the battle's notes:
// times in seconds, lanes already the game's four, and what was left out and why.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Core::Import {

/// One note: a tap when `end` equals `time`, else a hold to `end` (seconds from the clip's
/// start). Lane 0 left, 1 down, 2 up, 3 right.
struct ImportedNote {
  double time = 0;
  int32_t lane = 0;
  double end = 0;

  bool IsHold() const { return end > time; }
  bool operator==(const ImportedNote&) const = default;
};

/// Items of the file that do not become notes, by kind ("mine", "fake", "in a warp", ...).
using DroppedCounts = std::map<std::string, int32_t>;

/// One playable difficulty of a file.
struct ImportedChart {
  std::string name;                 // the file's own difficulty name
  std::string description;          // the chart's author line, may be empty
  int32_t meter = 0;                // the file's own rating, 0 when it has none
  std::vector<ImportedNote> notes;  // by time, then lane
  int32_t holds = 0;
  int32_t rolls = 0;  // counted among the holds: a roll plays as a hold
  int32_t jumps = 0;  // rows with two or more notes
  int32_t mines = 0;
  DroppedCounts dropped;
  std::string key;  // ChartKey of the notes: bests are kept under it

  /// Notes a second between the first note and the last note's end (0 for fewer than two).
  double NotesPerSecond() const;
  /// The end of the last note (0 without notes).
  double LastEnd() const;
};

/// A difficulty of the file that does not play, with the reason in one line.
struct RefusedChart {
  std::string name;
  std::string reason;
};

enum class SourceKind { StepFile, StepFileNew, ManiaMap };

/// Everything read from one chart file.
struct ImportedSong {
  std::string file;  // as given to the reader (its name, for the report)
  SourceKind source = SourceKind::StepFile;
  std::string title, artist;
  std::string music;      // the clip's file name as the chart names it
  std::string musicPath;  // the clip found for it (letter case aside), empty when missing
  std::string banner;     // picture file names, empty when the chart names none
  std::string background;
  std::vector<ImportedChart> charts;  // the playable ones, in file order
  std::vector<RefusedChart> refused;
  std::string error;  // set when nothing of the file could be read
  /// Seconds the player moves this song's notes by (+ later), on top of the game's own
  /// offset; kept with the song's converted copy.
  double offset = 0;
  /// The chart file (or archive) the song was read from, on disk.
  std::string sourcePath;

  bool Ok() const { return error.empty(); }
};

/// The game's lanes for a file of `keys` columns: 4 keep their order, 3 play on left, down
/// and right, 2 on left and right, 1 on down; empty for more than 4 (or none).
std::vector<int32_t> LanesForKeys(int32_t keys);

/// Sorts the notes by time then lane and fills in `holds` and `key` (rolls and jumps are the
/// reader's).
void FinishChart(ImportedChart& chart);

}  // namespace Core::Import
