#pragma once
// The judge of one lane: keeps the player arrows overlapping the lane's target, oldest first.
#include <vector>

#include "platform/engine/object.h"

namespace Core {

class Arrow;

class TargetArrow : public eng::Component {
 public:
  int index = 0;  // the lane
  std::vector<Arrow*> lsArrows;

  TargetArrow() { lsArrows.reserve(8); }
  bool IsPress() const { return isPress_; }
  /// Press (true) or release (false) the lane; a press with nothing in reach is a miss.
  void SetIsPress(bool value);
  void SetCollider(Arrow* arrow);
  void SetCorrectCollider(int index, float timeAnim);
  void ExitCollider(Arrow* arrow);

 private:
  bool isPress_ = false;
};

}  // namespace Core
