/*
 * Judges notes from music time alone: Add turns each arrow into a span of reach, and Advance,
 * Press and End take notes out of one shared list and report them to the listener. A press or
 * release first runs Advance to its own time, so notes that ran out earlier are settled before it
 * looks for a target.
 */
#include "gameplay/judging/judge.h"

namespace Core {

Judge::Judge() { notes_.reserve(256); }

void Judge::Reset(const HitWindows& windows) {
  windows_ = windows;
  notes_.clear();
  for (bool& h : held_) h = false;
  // The lowest float lets the first Advance raise the horizon even when its time is negative.
  horizon_ = std::numeric_limits<float>::lowest();
}

void Judge::Add(const void* owner, int lane, float arrival, float hold, bool mustHit) {
  if (lane < 0 || lane >= kLanes) return;
  JudgedNote n;
  n.owner = owner;
  n.lane = lane;
  n.arrival = arrival;
  n.hold = hold > 0 ? hold : 0;
  n.mustHit = mustHit;
  // The span is fixed here from the current windows, so Reset must set them before notes are
  // added. On hard, a tap arriving at 10 s gets a reach of about 9.892 to 10.108.
  if (n.hold > 0) {
    n.reachStart = arrival - windows_.holdHead;
    n.reachEnd = arrival + n.hold * windows_.tailPerHoldSecond + windows_.holdHead;
  } else {
    n.reachStart = arrival - windows_.tap;
    n.reachEnd = arrival + windows_.tap;
  }
  notes_.push_back(n);
}

JudgedNote Judge::Take(int index) {
  JudgedNote n = notes_[static_cast<size_t>(index)];
  // Erasing keeps the order of the rest, so ties in Advance and Front still go to the note added
  // first.
  notes_.erase(notes_.begin() + index);
  return n;
}

void Judge::Advance(float time, JudgeListener& listener) {
  if (time > horizon_) horizon_ = time;
  for (;;) {
    // The earliest thing due: an opponent reaching its target or a player note leaving its.
    int due = -1;
    float at = 0;
    for (int i = 0; i < static_cast<int>(notes_.size()); ++i) {
      const JudgedNote& n = notes_[static_cast<size_t>(i)];
      // A player note is due at reachEnd itself, where Front's strict test already excludes it, so
      // no note is both expired and hittable.
      const bool ready = n.mustHit ? n.reachEnd <= time : n.reachStart < time;
      const float when = n.mustHit ? n.reachEnd : n.reachStart;
      if (ready && (due < 0 || when < at)) due = i, at = when;
    }
    if (due < 0) return;
    // Removed before the listener is called, and the scan then starts afresh, so a callback that
    // changes the list leaves no stale index behind.
    const JudgedNote n = Take(due);
    if (!n.mustHit)
      listener.OnOpponentNote(n);
    else if (n.hit)
      listener.OnCredit(n, false);
    else
      listener.OnPassed(n);
  }
}

int Judge::Front(int lane, float time) const {
  int front = -1;
  for (int i = 0; i < static_cast<int>(notes_.size()); ++i) {
    const JudgedNote& n = notes_[static_cast<size_t>(i)];
    if (!n.mustHit || n.lane != lane || !(n.reachStart < time && time < n.reachEnd)) continue;
    if (front < 0 || n.reachStart < notes_[static_cast<size_t>(front)].reachStart) front = i;
  }
  return front;
}

void Judge::Press(int lane, bool down, float time, JudgeListener& listener) {
  if (lane < 0 || lane >= kLanes) return;
  Advance(time, listener);
  held_[lane] = down;
  const int front = Front(lane, time);
  if (!down) {
    // Letting go of a held note that was hit ends it here; it still scores in full.
    if (front >= 0 && notes_[static_cast<size_t>(front)].hold > 0 &&
        notes_[static_cast<size_t>(front)].hit)
      listener.OnCredit(Take(front), true);
    return;
  }
  if (front < 0) {
    listener.OnEmptyPress(lane, time);
    return;
  }
  JudgedNote& n = notes_[static_cast<size_t>(front)];
  // The oldest in reach is a held note already being held: this press takes nothing.
  if (n.hit) return;
  n.hit = true;
  // Copied because a callback that adds or removes notes can invalidate the reference.
  const JudgedNote hit = n;
  listener.OnHit(hit, time - hit.arrival);
  if (hit.hold > 0) return;
  // A tap leaves its target the moment it is hit. Found again: the listener may have
  // changed the list meanwhile.
  for (int i = 0; i < static_cast<int>(notes_.size()); ++i)
    if (notes_[static_cast<size_t>(i)].owner == hit.owner && notes_[static_cast<size_t>(i)].hit) {
      listener.OnCredit(Take(i), false);
      return;
    }
}

void Judge::End(const void* owner, float time, JudgeListener& listener) {
  for (int i = 0; i < static_cast<int>(notes_.size()); ++i) {
    if (notes_[static_cast<size_t>(i)].owner != owner) continue;
    const JudgedNote& at = notes_[static_cast<size_t>(i)];
    const bool inReach = at.reachStart < time && time < at.reachEnd;
    const JudgedNote n = Take(i);
    // An opponent's note, or one out of reach, is dropped without a report.
    if (!inReach || !n.mustHit) return;
    if (n.hit)
      listener.OnCredit(n, false);
    else
      listener.OnPassed(n);
    return;
  }
}

void Judge::DropAll() { notes_.clear(); }

const JudgedNote* Judge::Find(const void* owner) const {
  for (const JudgedNote& n : notes_)
    if (n.owner == owner) return &n;
  return nullptr;
}

}  // namespace Core
