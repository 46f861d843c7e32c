// The legacy Animation player: named property clips (panel pops) on real time by default.
#include <algorithm>

#include "platform/engine/animator.h"
#include "platform/engine/time.h"

namespace eng {

void Animation::AddClip(std::shared_ptr<const PropertyClip> clip, const std::string& name) {
  if (clip) clips_[name] = std::move(clip);
}

bool Animation::HasClip(const std::string& name) const { return clips_.count(name) > 0; }

bool Animation::Play(const std::string& name) {
  auto it = clips_.find(name);
  if (it == clips_.end()) return false;
  playing_ = it->second;
  time_ = 0;
  // Show the first pose now, so the frame the panel appears on is not its end pose.
  if (playing_->apply) playing_->apply(gameObject(), 0);
  if (playing_->length <= 0) Update();
  return true;
}

void Animation::Stop() { playing_.reset(); }

void Animation::Update() {
  if (!playing_) return;
  auto clip = playing_;  // apply may Play another clip or Stop
  time_ += clip->realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  float t = clip->length > 0 ? std::min(time_ / clip->length, 1.0f) : 1.0f;
  if (playing_ == clip && t >= 1) playing_.reset();
  if (clip->apply) clip->apply(gameObject(), t);
}

}  // namespace eng
