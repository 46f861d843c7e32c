#pragma once
// Keeps the opponent's lane targets on the side the arrows scroll to.
#include <vector>

#include "platform/engine/object.h"

namespace Scenes {

class LaneTargetSwitch : public eng::Component {
 public:
  std::vector<eng::GameObject*> topTargets, bottomTargets;
  void Update() override;

 private:
  int shownUp_ = -1;
};

}  // namespace Scenes
