#pragma once
// The converted copy of a chart file, kept beside it ("<file>.tugbeat.json") with the source's
// hash: a file is read by its reader once, and again only when it changes. The copy also keeps
// the player's own offset for each song of the file, which a reconversion carries over.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/import/imported_song.h"

namespace Core::Import {

std::string CachePath(const std::string& source);

/// The songs kept for `source`, while the copy was made from bytes of hash `sourceHash` at that
/// same path; nothing when there is no such copy (or it does not read).
std::optional<std::vector<ImportedSong>> LoadCachedSongs(const std::string& source,
                                                         const std::string& sourceHash);
/// The same from the copy's text (the fuzz target's way in).
std::optional<std::vector<ImportedSong>> DecodeCachedSongs(std::string_view text,
                                                           const std::string& source,
                                                           const std::string& sourceHash);
/// Writes the copy; false when the folder cannot be written (the songs still play, and are
/// read again next time). Offsets already kept for songs of the same name are carried over.
bool StoreCachedSongs(const std::string& source, const std::string& sourceHash,
                      std::vector<ImportedSong>& songs);
/// Keeps `offset` for the song `file` of `source` in its copy; false when there is none or it
/// cannot be written.
bool StoreSongOffset(const std::string& source, const std::string& file, double offset);

}  // namespace Core::Import
