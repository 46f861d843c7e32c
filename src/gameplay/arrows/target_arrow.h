#pragma once
// The target of one lane: which lane it is and whether the lane is held. Which arrows are in
// reach of it is the judge's business (gameplay/judging/judge.h), worked out from their
// arrival times.
#include "platform/engine/object.h"

namespace Core {

class TargetArrow : public eng::Component {
 public:
  int index = 0;  // the lane

  bool IsPress() const { return isPress_; }
  /// The lane is held down (true) or let go; the session judges the press.
  void SetIsPress(bool value) { isPress_ = value; }
  /// The lane's arrow was hit: the player sings pose `index` for `timeAnim` seconds of hold.
  void SetCorrectCollider(int index, float timeAnim);

 private:
  bool isPress_ = false;
};

}  // namespace Core
