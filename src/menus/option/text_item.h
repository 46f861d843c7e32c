#pragma once
// The "pop" of a text picture: every time its object is enabled it shows a random picture
// from its list, rises, falls back while fading out, and then deactivates itself.
#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/tween.h"

namespace eng {
class Image;
class Sprite;
}  // namespace eng

namespace Core {

class TextItem : public eng::Component {
 public:
  std::vector<std::shared_ptr<const eng::Sprite>> lsSprites;  // scene content, not empty
  eng::Handle<eng::Image> imgText;                            // the object's own image
  /// The rise, in world units.
  static constexpr float deltaMove = 0.5f;
  /// Each half of the pop, in seconds.
  static constexpr float kStepTime = 0.3f;

  void Awake() override;
  void OnEnable() override;

 private:
  eng::tween::Tween rise_, fall_, fade_;
};

}  // namespace Core
