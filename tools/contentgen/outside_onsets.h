#pragma once
// Onsets found by a detector from outside the project: aubio's `aubioonset` with its default
// method and settings, never tuned on this game's output. The report uses it to say what a
// player would hear.
#include <optional>
#include <string>
#include <vector>

namespace cg {

/// Asks for the outside detector in this run (the report does); off by default.
void UseOutsideDetector(bool on);
bool OutsideDetectorOn();

/// Onset times in seconds, ascending, of mono samples at kSampleRate; nothing when the tool
/// is missing or fails. `tag` names the temporary file.
std::optional<std::vector<double>> OutsideOnsets(const std::vector<float>& s,
                                                 const std::string& tag);

}  // namespace cg
