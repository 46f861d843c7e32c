#pragma once
// Onset detection on a finished mix, to check from the outside that every note a player
// must press starts with an audible attack at its chart time.
#include <vector>

namespace cg {

/// Times in seconds at which a new sound starts: peaks of the spectral flux (rises of
/// log-compressed magnitude), above a threshold that follows the local level.
std::vector<double> DetectOnsets(const std::vector<float>& s);

/// Share (0..1) of `noteTimes` with a detected onset within `tolerance` seconds; both lists
/// in seconds, `onsets` ascending. 1 for an empty note list.
double SyncShare(const std::vector<double>& onsets, const std::vector<double>& noteTimes,
                 double tolerance);

}  // namespace cg
