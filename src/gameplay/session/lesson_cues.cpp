/*
 * Finds the first tap, hold and chord among the player's notes in one pass, then turns each into a
 * time span in which its text shows. Build sorts and trims the spans so they do not overlap, and
 * At relies on this to return the first match.
 */
#include "gameplay/session/lesson_cues.h"

#include <algorithm>
#include <utility>

#include "gameplay/arrows/arrow.h"

namespace Core {

std::vector<LessonCue> LessonCues::Build(const std::vector<ArrowDataItem>& sorted,
                                         float unitsPerSecond, float arrivalDelay) {
  // Only what the player must press teaches: the opponent's arrows fly out of view.
  float tap = -1, hold = -1, chord = -1;
  const ArrowDataItem* previous = nullptr;
  for (const ArrowDataItem& note : sorted) {
    if (!note.mustHit || note.indexArrow < 0) continue;
    const float at = note.timerAppear / unitsPerSecond;
    const bool tail = Arrow::HasTail(note.timerTail / 1000.0f);
    if (tail && hold < 0) hold = at;
    if (!tail && tap < 0) tap = at;
    // The timeline is sorted, so comparing neighbouring player notes is enough. Notes on two lanes
    // at 10.00 and 10.06 s make a chord that is cued from 10.00.
    if (previous && chord < 0 && previous->indexArrow != note.indexArrow &&
        at - previous->timerAppear / unitsPerSecond <= kChordWindow)
      chord = previous->timerAppear / unitsPerSecond;
    previous = &note;
  }

  const std::pair<const char*, float> firsts[] = {{kTap, tap}, {kHold, hold}, {kChord, chord}};
  std::vector<LessonCue> cues;
  for (auto [text, at] : firsts) {
    if (at < 0) continue;
    // A note at 10 s with an arrival delay of 1 s is cued from 10.2 to 11.7 s.
    const float show = at + arrivalDelay - kLead;
    cues.push_back({text, show, show + kShown});
  }
  std::stable_sort(cues.begin(), cues.end(),
                   [](const LessonCue& a, const LessonCue& b) { return a.showAt < b.showAt; });
  for (size_t i = 0; i + 1 < cues.size(); ++i)
    cues[i].hideAt = std::min(cues[i].hideAt, cues[i + 1].showAt);
  return cues;
}

const char* LessonCues::At(const std::vector<LessonCue>& cues, float music) {
  for (const LessonCue& cue : cues)
    if (music >= cue.showAt && music < cue.hideAt) return cue.text;
  return nullptr;
}

}  // namespace Core
