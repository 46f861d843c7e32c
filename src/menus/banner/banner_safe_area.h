#pragma once
// Keeps a bottom-anchored bar above the advert banner's strip while a banner is shown.
#include "platform/engine/object.h"

namespace Core {

class BannerSafeArea : public eng::Component {
 public:
  void Awake() override;
  void LateUpdate() override;

 private:
  float baseY_ = 0;
};

}  // namespace Core
