#pragma once
// Loudness and peak measures for mastering: integrated loudness after ITU-R BS.1770
// (K-weighting, 400 ms blocks, absolute and relative gates) and true peak by 4x
// oversampling. Mono signals at kSampleRate.
#include <vector>

namespace cg {

/// Integrated loudness in LUFS; -70 or lower for silence. A clip shorter than one block is
/// measured as a single block of its own length, so short effects get a figure too.
double IntegratedLoudness(const std::vector<float>& s);

/// Highest magnitude of the signal reconstructed at four times the rate, in dBTP.
double TruePeakDb(const std::vector<float>& s);

/// Highest sample magnitude, in dBFS.
double SamplePeakDb(const std::vector<float>& s);

/// High-passes `s` at `hz` (fourth-order Butterworth), removing any offset and rumble below
/// it, so the mastered clip has no DC.
void RemoveSubsonic(std::vector<float>& s, double hz = 20.0);

/// The mean of the samples: the clip's DC offset.
double MeanOffset(const std::vector<float>& s);

/// Takes the mean out of `s` with a correction that is zero at both ends: a short clip whose
/// low notes leave it off centre has no DC after this.
void ZeroMean(std::vector<float>& s);

/// Brings `s` to `targetLufs` and keeps its samples under `ceilingDb` with a look-ahead
/// limiter, so the loudest hits are turned down smoothly instead of clipped.
void MasterTo(std::vector<float>& s, double targetLufs, double ceilingDb);

}  // namespace cg
