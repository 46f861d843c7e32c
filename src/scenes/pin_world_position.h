#pragma once
// Keeps an object at a fixed world position while its parent moves. The arrows fly under
// the gameplay content (so they hide with it) but must stay over the screen's lane targets
// when a stage shifts the content sideways.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Scenes {

class PinWorldPosition : public eng::Component {
 public:
  eng::Vec3 worldPosition{};
  void OnEnable() override { Pin(); }
  void LateUpdate() override { Pin(); }
  void Pin() { transform().setPosition(worldPosition); }
};

}  // namespace Scenes
