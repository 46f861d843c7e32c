#pragma once
// Songs as a player copies them into the songs folder, written here: a step-file song folder
// and a beatmap archive, each with a click track of its own as its music.
#include <string>

namespace tugbeat::test {

/// "<dir>/Porch.ssc" with "porch.wav": an Easy chart of 8 taps, a Hard chart of 11 notes (one a
/// hold, one jump) and a dance-double chart, which is refused. Notes from 2 s to 5.5 s of an 8 s
/// clip.
void WriteStepSong(const std::string& dir);
/// An .osz of "Lamp" with "lamp.wav": a 4-key map of 9 notes (one a hold, two
/// 50 ms apart on one column) and a 7-key map,
/// which is refused. Notes from 1.5 s to 5 s of a 7 s clip.
void WriteBeatmapArchive(const std::string& file);

}  // namespace tugbeat::test
