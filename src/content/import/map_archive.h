#pragma once
// Beatmap archives (".osz", or a ".zip" dropped beside the songs): opened as the content
// bundles are, with their size and link checks, and refused when they hold too many entries
// or names that would climb out of the song's folder.
#include <string>
#include <utility>
#include <vector>

namespace Core::Import {

struct MapArchive {
  std::vector<std::pair<std::string, std::string>> maps;  // (entry name, text) of each map
  std::vector<std::string> entries;                       // every file entry's name
  std::string error;  // set when the archive is refused; nothing else is then filled in
};

/// Far above any beatmap archive (a few maps, a clip, pictures and hit sounds).
inline constexpr size_t kMaxArchiveEntries = 1024;

/// Whether an entry name stays inside the folder it would be unpacked to: relative, no ".."
/// part, no drive letter, no backslash (read as a separator by some tools).
bool EntryNameStaysInside(const std::string& name);

/// The maps of the archive `file`.
MapArchive OpenMapArchive(const std::string& file);

}  // namespace Core::Import
