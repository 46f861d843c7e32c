#pragma once
// A character on stage: an animator whose controller is swapped per song and skin, posed
// through its float "Index" (the poses of gameplay/stage/character_pose.h).
#include <memory>
#include <string>

#include "gameplay/stage/character_type.h"
#include "platform/engine/animator.h"
#include "platform/tween.h"

namespace Core {

class CharacterDataBinding : public eng::Component {
 public:
  static constexpr const char* kParameter = "Index";
  static constexpr float kMissHold = 0.5f;

  eng::Handle<eng::Animator> characterAnimator;
  bool isBoy = false;  // the player's miss poses end by themselves

  void Awake() override;
  /// Puts the controller at `path` ("Animator/..." prefix ignored for the name) on the
  /// animator; nothing when the name is this object's own name.
  void SetAnimator(const std::string& path, bool isStreaming);
  /// Drops the controller and releases assets nobody holds any more.
  void Unload();
  void SetAnimation(float index);
  /// The current "Index" (0 without an animator).
  float CurrentIndex() const;

 private:
  eng::tween::Tween missIdle_;
};

}  // namespace Core
