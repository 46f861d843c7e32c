#pragma once
// Frame animation. A controller maps the float parameter (by name, "Index" in this game) to
// clips of sprite frames; the Animator plays the clip for the current value on the
// SpriteRenderer (or Image) of its object, on game time. Override controllers swap clips by
// name. The legacy Animation player runs named property clips (show/hide pops of panels).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {

struct AnimationClip {
  std::string name;
  float fps = 12;
  bool loop = true;
  std::vector<std::shared_ptr<const Sprite>> frames;
  float length() const { return fps > 0 ? frames.size() / fps : 0; }
};

class AnimatorController : public Asset {
 public:
  std::string parameter = "Index";
  std::vector<std::shared_ptr<const AnimationClip>> clips;
  std::map<int, std::string> states;  // parameter value (rounded) -> clip name
  /// The clip for a parameter value (falls back to state 0).
  virtual std::shared_ptr<const AnimationClip> ClipFor(float value) const;
  /// The clip that plays for the clip name (an override's replacement, if any).
  virtual std::shared_ptr<const AnimationClip> ClipNamed(const std::string& name) const;
};

/// Same states as its base, with some clips replaced.
class AnimatorOverrideController : public AnimatorController {
 public:
  explicit AnimatorOverrideController(std::shared_ptr<const AnimatorController> base);
  /// Plays `clip` wherever the base plays the clip named `clipName`; null restores it.
  void Override(const std::string& clipName, std::shared_ptr<const AnimationClip> clip);
  std::shared_ptr<const AnimationClip> ClipFor(float value) const override;
  std::shared_ptr<const AnimationClip> ClipNamed(const std::string& name) const override;
  std::shared_ptr<const AnimatorController> base;

 private:
  std::map<std::string, std::shared_ptr<const AnimationClip>> overrides_;
};

/// Shows the clip of the state picked by the controller's parameter, advancing on game time
/// times `speed`. Entering a different state, swapping the controller, enabling the animator
/// or Rebind() restart the clip at frame 0. A disabled animator, or one without a controller,
/// leaves the sprite as it is. Parameter values survive disabling. It advances late in the
/// frame, after Update, routines and trigger contacts, so a pose set anywhere earlier in a
/// frame shows in that frame.
class Animator : public Component {
 public:
  static constexpr bool kOnePerObject = true;
  std::shared_ptr<const AnimatorController> runtimeAnimatorController;
  float speed = 1;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  /// Restarts the current state's clip.
  void Rebind();
  /// The clip and frame being shown (for tests and the driver's tree).
  std::string CurrentClipName() const;
  int CurrentFrame() const;
  void LateUpdate() override;
  void OnEnable() override;

 private:
  // Weak: an animator must not keep a controller alive once it has been taken away.
  std::map<std::string, float> params_;
  std::weak_ptr<const AnimatorController> shownController_;
  std::weak_ptr<const AnimationClip> current_;
  int state_ = 0;
  bool restart_ = true;
  double clipTime_ = 0;
  int frame_ = -1;
};

/// A property clip for the legacy Animation player: `apply(object, t)` with t in 0..1.
struct PropertyClip {
  std::string name;
  float length = 0.25f;
  bool realTime = true;  // panels animate while the game is paused
  std::function<void(GameObject&, float)> apply;
};

/// Plays one property clip at a time, from t = 0 (applied at once by Play) to t = 1.
class Animation : public Component {
 public:
  void AddClip(std::shared_ptr<const PropertyClip> clip, const std::string& name);
  bool HasClip(const std::string& name) const;
  bool Play(const std::string& name);
  void Stop();
  bool isPlaying() const { return static_cast<bool>(playing_); }
  void Update() override;

 private:
  std::map<std::string, std::shared_ptr<const PropertyClip>> clips_;
  std::shared_ptr<const PropertyClip> playing_;
  float time_ = 0;
};

/// Loads "<path>.controller.json" from packaged resources.
std::shared_ptr<AnimatorController> LoadAnimatorController(std::string_view path);

}  // namespace eng
