#pragma once
// Names for imported charts that do not depend on where they sit: a chart's key (its bests
// are kept under it, so a re-import or a moved folder keeps them) and a source file's hash
// (the converted copy is valid while it matches).
#include <string>
#include <string_view>

#include "content/import/imported_song.h"

namespace Core::Import {

/// 64-bit FNV-1a of the bytes, as 16 lower-case hex digits: the same on every platform and
/// compiler (std::hash is not), and no cryptographic library the browser build lacks.
std::string HashHex(std::string_view bytes);

/// HashHex of the chart's notes, each as whole milliseconds of start and end and its lane, in
/// time order: the same notes give the same key whatever the file around them says.
std::string ChartKey(const ImportedChart& chart);

}  // namespace Core::Import
