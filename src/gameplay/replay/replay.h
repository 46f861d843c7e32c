#pragma once
// One finished play as the judge saw it: every lane press and release at its music position,
// and the few moments where the judge moved on by itself before an input came (the frame's
// end) or an arrow went away while in reach. Fed through the same judge and score over the
// same chart, it gives the same result, press for press.
//
// The file is small and binary ("TBRP", little-endian): a header, then 5 bytes an event (9
// for an arrow that went away); times are the exact floats the judge was given.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Core {

struct ReplayEvent {
  enum class Kind : uint8_t { Press = 0, Release = 1, Advance = 2, Gone = 3 };
  Kind kind = Kind::Press;
  uint8_t lane = 0;
  /// The press came while the song played (not in the countdown): it counts in the summary.
  bool recorded = true;
  float time = 0;     // music seconds
  float arrival = 0;  // Gone only: the arrival of the note whose arrow went away
  bool operator==(const ReplayEvent&) const = default;
};

struct Replay {
  static constexpr uint16_t kFormat = 1;

  /// The best-results key of the chart (BestResults::SongKey or ChartKey), without the rate.
  std::string chartKey;
  int difficulty = 0;
  /// The hit windows' version (HitWindows::kVersion) the play was judged with.
  int windowsVersion = 0;
  int ratePercent = 100;
  bool keepPitch = false;
  /// The player's offset, milliseconds, and the music seconds from a note's time to its
  /// arrival the play used (output delay and offset, at the rate).
  float offsetMs = 0;
  float arrivalShift = 0;
  /// How far the judge had moved on when the result was taken (music seconds).
  float endTime = 0;
  bool won = false;
  /// The result as played.
  int32_t score = 0, hits = 0, misses = 0, maxCombo = 0;
  std::vector<ReplayEvent> events;

  bool operator==(const Replay&) const = default;

  std::string Encode() const;
  /// The replay a file holds; nothing, with `why` said, when it is no replay or is cut short.
  static std::optional<Replay> Decode(std::string_view bytes, std::string* why = nullptr);
  /// Seconds of music from the first event to the end (0 without events).
  float Length() const;
};

}  // namespace Core
