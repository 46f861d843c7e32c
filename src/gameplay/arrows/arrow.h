#pragma once
// One note on screen. Player arrows run down (or up) their lane through the target and on;
// opponent arrows stop at theirs. The judge (gameplay/judging/) decides hits from the arrow's
// arrival time; the arrow shows them. Arrows move on the battle's clock (the music), not on
// game time: the two drift apart by percents on some audio drivers, and an arrow must pass its
// target when its note is heard.
#include <memory>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {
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
  /// Seconds of hold the judge and the poses see for a note of `timeTrail` (0 for a tap).
  static constexpr float HoldOf(float timeTrail) {
    return HasTail(timeTrail) ? timeTrail - kTapTailLimit : 0;
  }

  std::shared_ptr<const eng::Sprite> spriteArrowMustHit, spriteArrow;
  std::shared_ptr<const eng::Sprite> spriteTrailOn, spriteTrailOff;

  void Awake() override;
  /// Starts a freshly spawned arrow: travel time to the target, tail length (seconds),
  /// lane, player or opponent, distance from the spawn point to the target, and the music
  /// position at which its head reaches the target.
  void OnSetup(float timeMove, float timeTrail, int idArrow, bool mustHit, float deltaMove,
               float arrival);
  /// Shows the hit: vibration, the player's pose, the screen's flash, the head hidden.
  void SetCorrect();
  /// A held note let go: the tail goes and the player stands idle.
  void SetInvisibleTrail();
  void DestroySelf();

  /// Follows the clock; autoplay presses here.
  void Update() override;
  /// A held note being held: the tail is cut at the target, so it ends there.
  void LateUpdate() override;

  bool mustHit() const { return mustHit_; }
  bool isCorrectArrow() const { return isCorrectArrow_; }
  int indexArrow() const { return indexArrow_; }
  /// Hold time in seconds used by the characters' animation; 0 for a tap.
  float timeAnim() const { return timeAnim_; }
  /// Music position (seconds) at which the head reaches the target; hits are measured from it.
  float arrivalTime() const { return arrivalTime_; }
  /// Tail length in world units of the current note (0 for a tap).
  float TailLength() const { return tailLength_; }
  eng::SpriteRenderer* head() const { return m_Sprite; }
  eng::SpriteRenderer* trail() const { return sprTrail; }

 private:
  /// Moves the clock on and puts the arrow where it is at that time; false once it is gone.
  bool Follow();

  eng::SpriteRenderer* m_Sprite = nullptr;
  eng::SpriteRenderer* sprTrail = nullptr;
  bool mustHit_ = false;
  bool isCorrectArrow_ = false;
  int indexArrow_ = 0;
  float timeAnim_ = 0;
  float arrivalTime_ = 0;
  float tailLength_ = 0;
  float y0_ = 0, y1_ = 0;  // world y at the start and the end of the run
  float runStart_ = 0;     // clock at y0_
  float runTime_ = 0;      // seconds of clock from y0_ to y1_
  float clock_ = 0;        // the battle's clock at the last step
  float clockStep_ = 0;    // its last advance
  bool autoPress_ = false;
  float autoHold_ = 0;
};

}  // namespace Core
