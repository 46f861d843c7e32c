#pragma once
// Reads key-mode beatmaps (".osu" text): a map of up to 4 keys becomes one chart in seconds;
// any other mode, more keys or objects other than notes and holds refuse it with a reason.
#include <string>
#include <string_view>

#include "content/import/imported_song.h"

namespace Core::Import {

/// The song of one map's text; `file` names it in the song. A map holds one difficulty, so
/// the song has one chart or one refusal (or an error when the text is no map at all).
ImportedSong ReadManiaMap(std::string_view text, std::string file);

}  // namespace Core::Import
