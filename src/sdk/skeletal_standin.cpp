// Stand-in for the skeletal-animation runtime: keeps track state and time, draws nothing.
#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/skeletal.h"

namespace skel {

// Setting an animation that is already on the track restarts it from time 0. An unknown name is
// logged and returns null, leaving the track as it was and starts_ uncounted.
TrackEntry* SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
  if (std::find(animations.begin(), animations.end(), name) == animations.end()) {
    eng::Debug::LogError("skeleton " + gameObject().name() + " has no animation " + name);
    return nullptr;
  }
  ++starts_;
  TrackEntry& e = tracks_[track];
  e = TrackEntry{name, loop, 0, false};
  return &e;
}

const TrackEntry* SkeletonAnimation::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : &it->second;
}

void SkeletonAnimation::Update() {
  for (auto& [track, e] : tracks_) {
    if (e.complete) continue;
    e.time += eng::Time::deltaTime();
    if (e.time >= animationLength) {
      if (e.loop)
        e.time -= animationLength;
      else
        e.complete = true;
    }
  }
}

}  // namespace skel
