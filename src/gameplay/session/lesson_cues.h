#pragma once
// The tutorial's written cues: one per lesson (taps, held notes, chords), shown just before
// the first player note that asks for it. They are found in the note timeline, so a
// regenerated chart keeps them on its own notes.
#include <vector>

#include "gameplay/chart/chart_records.h"

namespace Core {

struct LessonCue {
  const char* text = "";
  float showAt = 0;  // music seconds
  float hideAt = 0;
};

struct LessonCues {
  static constexpr const char* kTap = "TAP!";
  static constexpr const char* kHold = "HOLD!";
  static constexpr const char* kChord = "TOGETHER!";
  /// Seconds a cue shows before its note reaches the target, and how long it stays.
  static constexpr float kLead = 0.8f;
  static constexpr float kShown = 1.5f;
  /// Player notes on two lanes closer than this make a chord (the tutorial rolls its
  /// chords by 60 ms, since its spawner needs distinct times).
  static constexpr float kChordWindow = 0.08f;

  /// The cues of `sorted` (a sorted timeline whose times are `unitsPerSecond` per second),
  /// in the order they show; `arrivalDelay` is the seconds from a note's time to its arrow
  /// reaching the target. A lesson without notes has no cue; a cue still showing when the
  /// next one starts ends there.
  static std::vector<LessonCue> Build(const std::vector<ArrowDataItem>& sorted,
                                      float unitsPerSecond, float arrivalDelay);
  /// The text showing at `music`, or null.
  static const char* At(const std::vector<LessonCue>& cues, float music);
};

}  // namespace Core
