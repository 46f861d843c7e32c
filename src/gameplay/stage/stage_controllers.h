#pragma once
// Small components on extra stage objects: character switches on real-time timers, late
// reveals, named event handlers, slot overrides and self-removal.
#include <string>
#include <vector>

#include "gameplay/stage/character_data_binding.h"
#include "platform/engine/animator.h"
#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/tween.h"

namespace Core {

/// Shows one of `characters` at a time, advancing at start and after each delay (seconds of
/// real time, counted from start). The delays die with the object.
class CharacterCycleController : public eng::Component {
 public:
  std::vector<eng::Handle<CharacterDataBinding>> characters;
  int index = 0;
  void Start() override;
  void OnDestroy() override;

 protected:
  explicit CharacterCycleController(std::vector<float> times, bool advance)
      : times_(std::move(times)), advance_(advance) {}
  void Step();
  void ShowOnly(int i);

 private:
  std::vector<float> times_;
  bool advance_;
  std::vector<eng::tween::Tween> pending_;
};

class BoxyController : public CharacterCycleController {
 public:
  BoxyController() : CharacterCycleController({10}, true) {}
};
class LostCauseController : public CharacterCycleController {
 public:
  LostCauseController() : CharacterCycleController({25}, true) {}
};
class RainbowOLD : public CharacterCycleController {
 public:
  RainbowOLD() : CharacterCycleController({120}, true) {}
};
class RainbowController : public CharacterCycleController {
 public:
  RainbowController() : CharacterCycleController({65, 130, 195, 255}, true) {}
};
/// Re-shows characters[0] at start and after 30, 60, 90 and 120 s; the index never moves.
class BrimController : public CharacterCycleController {
 public:
  BrimController() : CharacterCycleController({30, 60, 90, 120}, false) {}
};

/// At 90 s of song time swaps both animators through the clip pairs, 2 s apart.
class Smith : public eng::Component {
 public:
  eng::Handle<eng::Animator> smith, chris;
  std::vector<std::shared_ptr<const eng::AnimatorController>> smithClip, chrisClip;
  void Start() override;

 private:
  eng::Routine Slap();
};

/// Fades its sprite in after 1 s.
class Mommytime : public eng::Component {
 public:
  void Start() override;
};

/// Hides an object at start and shows it after `delay` seconds of game time.
class ShowBoss : public eng::Component {
 public:
  eng::Handle<eng::GameObject> boss;
  void Start() override;
};
class EnemyController : public eng::Component {
 public:
  eng::Handle<eng::GameObject> enemy;
  void Start() override;
};

/// Registers "glitch": switches its sprite's "_Disable" material value to 0.
class CgCustom : public eng::Component {
 public:
  void Start() override;
};

/// Puts `dataBinding` into the session's slot `type` when it starts.
class CharacterOverride : public eng::Component {
 public:
  eng::Handle<CharacterDataBinding> dataBinding;
  CharacterType type = CharacterType::Boy;
  void Start() override;
};

class Sponge : public eng::Component {
 public:
  eng::Handle<eng::Animator> animator1, animator2, animator3, animator4;
};

/// Spins about y at 100 degrees per second of game time.
class Rotate : public eng::Component {
 public:
  eng::Vec3 angle;
  void Start() override;
  void Update() override;
};

/// Returns its object to the pool `sec` seconds after start.
class AutoDespawn : public eng::Component {
 public:
  float sec = 1;
  void Start() override;
};

/// Destroys its object `timeDestroy` seconds after each enabling.
class AutoDestroy : public eng::Component {
 public:
  float timeDestroy = 0.5f;
  void OnEnable() override;
};

class UnloadSpriteWhenDisable : public eng::Component {
 public:
  eng::Handle<eng::SpriteRenderer> spriteRenderer;
  void OnDisable() override;
};

class UnLoadTest : public eng::Component {
 public:
  void OnDisable() override;
};

/// Development aid: each primary press steps its animator's "Index".
class LoadAnimatorTest : public eng::Component {
 public:
  int index = 0;
  void Update() override;
};

}  // namespace Core
