#pragma once
// One note on screen. Player arrows run down (or up) their lane through the target and on;
// opponent arrows stop at theirs. Judging happens on trigger contact with the lane target.
// Arrows move on the music clock, not on game time: the two drift apart by percents on some
// audio drivers, and an arrow must pass its target when its note is heard.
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
  /// lane, player or opponent, distance from the spawn point to the target, and the music
  /// position at which its head reaches the target.
  void OnSetup(float timeMove, float timeTrail, int idArrow, bool mustHit, float deltaMove,
               float arrival);
  void SetCorrect();
  void SetInvisibleTrail();
  void DestroySelf();

  /// Follows the music; autoplay presses here.
  void Update() override;
  /// A held note being held: the tail is cut at the target, so it ends there.
  void LateUpdate() override;
  void OnTriggerEnter2D(eng::BoxCollider2D& other) override;
  void OnTriggerExit2D(eng::BoxCollider2D& other) override;

  /// Tail length in world units of the current note (0 for a tap).
  float TailLength() const { return tailLength_; }

 private:
  /// Moves the clock on and puts the arrow where it is at that time; false once it is gone.
  bool Follow();

  float tailLength_ = 0;
  float y0_ = 0, y1_ = 0;  // world y at the start and the end of the run
  float runStart_ = 0;     // music position at y0_
  float runTime_ = 0;      // seconds of music from y0_ to y1_
  float clock_ = 0;        // the music position, or game time on from it once the song stops
  float clockStep_ = 0;    // the clock's last advance
  bool autoPress_ = false;
  float autoHold_ = 0;
};

}  // namespace Core
