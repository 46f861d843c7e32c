#pragma once
// One note on screen. Player arrows run down (or up) their lane through the target and on;
// opponent arrows stop at theirs. Judging happens on trigger contact with the lane target.
#include <memory>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/tween.h"

namespace eng {
class BoxCollider2D;
class SpriteRenderer;
}  // namespace eng

namespace Core {

class Arrow : public eng::Component {
 public:
  /// Distance a player arrow keeps travelling past its target, world units.
  static constexpr float DeltaPosMustHit = 4.0f;
  /// Physics layer of the lane targets.
  static constexpr int TargetLayer = 8;
  /// Seconds of hold that still play as a tap; the tail starts past twice this.
  static constexpr float kTapTailLimit = 0.22f;
  /// Whether a note held `timeTrail` seconds gets a tail to hold.
  static constexpr bool HasTail(float timeTrail) {
    return timeTrail - kTapTailLimit > kTapTailLimit;
  }

  std::shared_ptr<const eng::Sprite> spriteArrowMustHit, spriteArrow;
  std::shared_ptr<const eng::Sprite> spriteTrailOn, spriteTrailOff;

  bool mustHit = false;
  bool isCorrectArrow = false;
  bool isCollider = false;
  int indexArrow = 0;
  float timeAnim = 0;
  /// Music position (seconds) at which the head reaches the target; hits are measured from it.
  float arrivalTime = 0;

  eng::BoxCollider2D* box2D = nullptr;
  eng::SpriteRenderer* m_Sprite = nullptr;
  eng::SpriteRenderer* sprTrail = nullptr;

  void Awake() override;
  /// Starts a freshly spawned arrow: travel time to the target, tail length (seconds),
  /// lane, player or opponent, distance from the spawn point to the target.
  void OnSetup(float timeMove, float timeTrail, int idArrow, bool mustHit, float deltaMove);
  void SetCorrect();
  void SetInvisibleTrail();
  void DestroySelf();

  /// A held note being held: the tail is cut at the target, so it ends there.
  void LateUpdate() override;
  void OnTriggerEnter2D(eng::BoxCollider2D& other) override;
  void OnTriggerExit2D(eng::BoxCollider2D& other) override;

  /// Tail length in world units of the current note (0 for a tap).
  float TailLength() const { return tailLength_; }

 private:
  float tailLength_ = 0;
};

}  // namespace Core
