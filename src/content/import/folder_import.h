#pragma once
// Reads every community chart under a songs folder (Songs/<pack>/<song>/, Songs/<song>/ and
// archives dropped there) and writes the import report. A file that cannot be read becomes
// an entry that says why; it never stops the others.
#include <string>
#include <vector>

#include "content/import/imported_song.h"

namespace Core::Import {

/// Chart files past this size are refused unread.
inline constexpr uintmax_t kMaxChartFileBytes = 16u << 20;
/// Archives (maps with their clip and pictures) past this size are refused unread.
inline constexpr uintmax_t kMaxArchiveFileBytes = 256u << 20;

/// One song per chart file found (an archive gives one per map inside), by path. In a folder
/// that holds a new-format step file, the old-format ones are left out: the newer one wins.
/// With `useCache`, each file's converted copy beside it is used while the file is unchanged,
/// and written when it is not there or stale (see chart_cache.h).
std::vector<ImportedSong> ImportFolder(const std::string& dir, bool useCache = false);

/// The report: each file with its charts (notes, holds, dropped items by kind), its refused
/// charts and their reasons, or why it could not be read; then the totals.
std::string ImportReport(const std::vector<ImportedSong>& songs);

}  // namespace Core::Import
