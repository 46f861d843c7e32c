#pragma once
// Skeletal animation (the lane hit effects). Only what the game uses: named animations
// played on numbered tracks, looping or once.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/object.h"

namespace skel {

struct TrackEntry {
  std::string animation;
  bool loop = false;
  float time = 0;  // seconds into the animation, on game time
  bool complete = false;
};

/// A skeleton with its animation state. Animations not in `animations` are refused.
class SkeletonAnimation : public eng::Component {
 public:
  std::vector<std::string> animations{"animation"};
  float animationLength = 0.3f;  // every animation of the stand-in lasts this long

  /// Starts `name` on `track` from its beginning; null when the skeleton has no such animation.
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  const TrackEntry* GetCurrent(int track) const;
  /// Animations started so far (tests and the driver's tree).
  int startCount() const { return starts_; }
  void Update() override;

 private:
  std::map<int, TrackEntry> tracks_;
  int starts_ = 0;
};

}  // namespace skel
