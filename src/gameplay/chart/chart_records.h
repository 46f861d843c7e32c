#pragma once
// A song chart as parsed from "Jsons/<nameJson>-<difficulty>", and the session's notes.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/chart/difficult.h"

namespace Core {

/// A named stage event at a song position in seconds.
struct MyEvent {
  std::string nameEvent;
  float time = 0;
};

/// One section of a chart. Each note is [appear time, lane, tail length]; numbers past the
/// third in the file are dropped when the chart is read.
struct NoteSong {
  using Note = std::array<float, 3>;

  NoteSong() = default;
  NoteSong(std::vector<Note> sectionNotes_, bool mustHitSection_, int32_t lengthInStep_)
      : sectionNotes(std::move(sectionNotes_)),
        mustHitSection(mustHitSection_),
        lengthInStep(lengthInStep_) {}

  std::vector<Note> sectionNotes;
  bool mustHitSection = false;  // true: every note of the section is the player's
  int32_t lengthInStep = 0;     // kept, unused
};

/// The whole chart. An absent event list reads as empty.
struct SongJsonItem {
  std::vector<MyEvent> myEvent;  // in the file's order
  std::vector<NoteSong> notes;
};

struct RootJsonItem {
  SongJsonItem song;
};

/// One note of the session's timeline.
struct ArrowDataItem {
  ArrowDataItem() = default;
  ArrowDataItem(float timerAppear_, int32_t indexArrow_, float timerTail_, bool mustHit_)
      : timerAppear(timerAppear_),
        indexArrow(indexArrow_),
        timerTail(timerTail_),
        mustHit(mustHit_) {}

  float timerAppear;   // chart units (divide by the song's valueBeat for seconds)
  int32_t indexArrow;  // lane 0 left, 1 down, 2 up, 3 right; negative: no arrow
  float timerTail;     // hold length in milliseconds, 0 for a tap
  bool mustHit;        // player note (true) or opponent note

  bool operator==(const ArrowDataItem&) const = default;
};

/// One difficulty row of the session controller, indexed by the numeric value of `Difficult`.
struct DifficultSettingItem {
  Difficult difficult = Difficult::Easy;  // label only
  float deltaSpeedArrow = 1;              // multiplier of the default arrow travel time
  int32_t valueReward = 0;                // coins offered on the win screen
};

}  // namespace Core
