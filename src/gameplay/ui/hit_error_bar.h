#pragma once
// The hit-error bar under the targets: a tick per hit, placed by how early (left) or late
// (right) it was, fading out over a few seconds of game time.
#include <vector>

#include "platform/engine/object.h"

namespace eng {
class Image;
}

namespace Core {

class HitErrorBar : public eng::Component {
 public:
  /// Errors at the bar's ends, seconds; larger ones sit at the end.
  static constexpr float kRange = 0.15f;
  static constexpr float kFadeTime = 2.5f;
  /// Within this of the arrival a hit counts as centred, seconds: more than a frame either
  /// way, so a hit on the nearest frame is not marked early or late.
  static constexpr float kCentre = 0.022f;

  float halfWidth = 300;                         // canvas units from the centre line to an end
  std::vector<eng::Handle<eng::Image>> lsTicks;  // scene content: reused round-robin

  void AddTick(float error);
  /// Hides every tick (a new song).
  void Clear();
  void Update() override;
  /// Ticks still showing.
  int VisibleTicks() const;

 private:
  std::vector<double> born_;  // game time each tick appeared, per tick
  size_t next_ = 0;
};

}  // namespace Core
