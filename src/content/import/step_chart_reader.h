#pragma once
// Reads step files (the older ".sm" and the newer ".ssc" text formats): their 4-panel
// single-player charts become notes in seconds; every other chart is refused with a reason.
#include <string>
#include <string_view>

#include "content/import/imported_song.h"

namespace Core::Import {

/// The song of one step file's text; `newFormat` for ".ssc". `file` names it in the song.
ImportedSong ReadStepFile(std::string_view text, bool newFormat, std::string file);

}  // namespace Core::Import
