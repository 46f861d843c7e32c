#pragma once
// A pooled effect copy that removes itself: back to the pool a while after each showing.
#include "platform/engine/object.h"

namespace Core {

class PooledEffect : public eng::Component {
 public:
  float timeDespawn = 0.5f;
  void OnEnable() override;
};

}  // namespace Core
