/*
 * Plays sprite-frame animation chosen by a float parameter. Each LateUpdate rounds the parameter
 * to a state, asks the controller for that state's clip, advances or restarts the clip time, and
 * puts the resulting frame on the object's sprite renderer or, failing that, its image. An
 * override controller keeps the base's states but can swap the clip behind a name.
 */
#include "platform/engine/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace eng {

namespace {
/// The state a parameter value selects: its rounded value, or state 0 when there is none.
int StateFor(const AnimatorController& controller, float value) {
  // Rounds halves away from zero: 1.4 selects state 1 and 1.5 selects state 2. A value with no
  // state, such as 7 when just 0 to 2 exist, falls back to 0.
  int state = static_cast<int>(std::lround(value));
  return controller.states.count(state) ? state : 0;
}

int FrameAt(const AnimationClip& clip, double time) {
  int count = static_cast<int>(clip.frames.size());
  if (clip.fps <= 0) return 0;
  // The small bias keeps frame boundaries that land exactly on a frame step from rounding
  // down one step short.
  auto frame = static_cast<int64_t>(std::floor(time * clip.fps + 1e-6));
  // The second modulo keeps negative times in range: with 10 frames, step 12 shows frame 2 and
  // step -1 shows frame 9. `count` must not be zero here, which LateUpdate ensures by leaving
  // early on an empty clip.
  if (clip.loop) return static_cast<int>(((frame % count) + count) % count);
  return static_cast<int>(std::clamp<int64_t>(frame, 0, count - 1));
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimatorController::ClipFor(float value) const {
  auto it = states.find(StateFor(*this, value));
  return it == states.end() ? nullptr : ClipNamed(it->second);
}

std::shared_ptr<const AnimationClip> AnimatorController::ClipNamed(const std::string& name) const {
  for (auto& c : clips)
    if (c && c->name == name) return c;
  return nullptr;
}

AnimatorOverrideController::AnimatorOverrideController(std::shared_ptr<const AnimatorController> b)
    : base(std::move(b)) {
  // The fields are copied because LateUpdate reads `parameter` and `states` straight from
  // whichever controller it holds, without asking the base.
  if (!base) return;
  name = base->name;
  parameter = base->parameter;
  clips = base->clips;
  states = base->states;
}

void AnimatorOverrideController::Override(const std::string& clipName,
                                          std::shared_ptr<const AnimationClip> clip) {
  // A null clip removes the override, so the name resolves to the base's clip again.
  if (clip)
    overrides_[clipName] = std::move(clip);
  else
    overrides_.erase(clipName);
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::ClipFor(float value) const {
  // The base's states, this controller's clips.
  const AnimatorController& from = base ? *base : *this;
  auto it = from.states.find(StateFor(from, value));
  return it == from.states.end() ? nullptr : ClipNamed(it->second);
}

std::shared_ptr<const AnimationClip> AnimatorOverrideController::ClipNamed(
    const std::string& clipName) const {
  if (auto it = overrides_.find(clipName); it != overrides_.end()) return it->second;
  return base ? base->ClipNamed(clipName) : AnimatorController::ClipNamed(clipName);
}

void Animator::SetFloat(const std::string& name, float value) { params_[name] = value; }

float Animator::GetFloat(const std::string& name) const {
  auto it = params_.find(name);
  return it == params_.end() ? 0.0f : it->second;
}

void Animator::Rebind() { restart_ = true; }

void Animator::OnEnable() { restart_ = true; }

std::string Animator::CurrentClipName() const {
  auto clip = current_.lock();
  return clip ? clip->name : std::string();
}

int Animator::CurrentFrame() const { return frame_; }

void Animator::LateUpdate() {
  const auto controller = runtimeAnimatorController;
  if (!controller) {
    shownController_.reset();
    current_.reset();
    frame_ = -1;
    return;
  }
  float value = GetFloat(controller->parameter);
  int state = StateFor(*controller, value);
  auto clip = controller->ClipFor(value);
  // The state is compared as well as the clip, so two states sharing one clip still restart it on
  // a change. A restart shows time 0 without adding this frame's delta.
  if (restart_ || state != state_ || controller != shownController_.lock() ||
      clip != current_.lock()) {
    restart_ = false;
    state_ = state;
    shownController_ = controller;
    current_ = clip;
    clipTime_ = 0;
  } else {
    clipTime_ += static_cast<double>(Time::deltaTime()) * speed;
  }
  if (!clip || clip->frames.empty()) {
    frame_ = -1;
    return;
  }
  frame_ = FrameAt(*clip, clipTime_);
  const auto& sprite = clip->frames[frame_];
  if (auto* renderer = GetComponent<SpriteRenderer>())
    renderer->sprite = sprite;
  else if (auto* image = GetComponent<Image>())
    image->sprite = sprite;
}

}  // namespace eng
