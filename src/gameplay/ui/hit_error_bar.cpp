/*
 * Places a tick for each hit's timing error and fades it by its age. born_ runs parallel to
 * lsTicks: a negative time marks a free slot, which Update passes over. AddTick takes the slots in
 * turn, so a hit that finds them all in use replaces the oldest.
 */
#include "gameplay/ui/hit_error_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace Core {

namespace {
const eng::Color kTickCentre{0.45f, 1.0f, 0.55f, 1};
const eng::Color kTickEarly{0.45f, 0.75f, 1.0f, 1};
const eng::Color kTickLate{1.0f, 0.7f, 0.3f, 1};
}  // namespace

void HitErrorBar::AddTick(float error) {
  // Also keeps the remainders below from dividing by zero.
  if (lsTicks.empty()) return;
  if (born_.size() != lsTicks.size()) born_.resize(lsTicks.size(), -1);
  next_ %= lsTicks.size();
  eng::Image* tick = lsTicks[next_].get();
  born_[next_] = eng::Time::time();
  next_ = (next_ + 1) % lsTicks.size();
  if (!tick) return;
  // With halfWidth 300 an error of 0.075 s lands at 150, and one of 0.3 s is clamped to the end at
  // 300.
  const float x = std::clamp(error / kRange, -1.0f, 1.0f) * halfWidth;
  tick->transform().anchoredPosition = {x, 0};
  // Assigning a whole colour also restores the alpha that Update had faded on a reused tick.
  tick->color = std::fabs(error) <= kCentre ? kTickCentre : error < 0 ? kTickEarly : kTickLate;
  tick->gameObject().SetActive(true);
}

void HitErrorBar::Clear() {
  for (auto& tick : lsTicks)
    if (tick) tick->gameObject().SetActive(false);
  // Sized here, at the screen's set-up, so the first hit of a song allocates nothing.
  born_.assign(lsTicks.size(), -1.0);
  next_ = 0;
}

void HitErrorBar::Update() {
  const double now = eng::Time::time();
  for (size_t i = 0; i < born_.size() && i < lsTicks.size(); ++i) {
    eng::Image* tick = lsTicks[i].get();
    if (!tick || born_[i] < 0) continue;
    const float age = static_cast<float>(now - born_[i]);
    if (age >= kFadeTime) {
      born_[i] = -1;
      tick->gameObject().SetActive(false);
    } else {
      tick->color.a = 1 - age / kFadeTime;
    }
  }
}

int HitErrorBar::VisibleTicks() const {
  return static_cast<int>(std::count_if(lsTicks.begin(), lsTicks.end(), [](const auto& t) {
    return t && t->gameObject().activeSelf();
  }));
}

}  // namespace Core
