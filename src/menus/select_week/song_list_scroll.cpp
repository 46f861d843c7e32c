#include "menus/select_week/song_list_scroll.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace Core {

namespace {
// A glide loses most of its speed in about half a second, as a phone's lists do.
constexpr float kGlideDecay = 4.0f;
constexpr float kGlideStop = 20.0f;
}  // namespace

float SongListScroll::MaxOffset() const {
  if (!content) return 0;
  int shown = 0;
  for (const auto& child : content->children())
    if (child->activeSelf()) ++shown;
  return std::max(0.0f, shown * cardSpacing - viewportHeight);
}

void SongListScroll::OnScrollClick(int direction) {
  velocity_ = 0;
  offset += direction * (viewportHeight - cardSpacing);
  Apply();
}

void SongListScroll::ScrollToTop() {
  velocity_ = 0;
  offset = 0;
  Apply();
}

bool SongListScroll::Over(eng::Vec2 screen) const {
  for (eng::GameObject* at = eng::ui::HitAt(screen); at; at = at->parent())
    if (at == &gameObject()) return true;
  return false;
}

float SongListScroll::CanvasY(eng::Vec2 screen) const {
  for (eng::GameObject* at = &gameObject(); at; at = at->parent())
    if (auto* canvas = at->GetComponent<eng::Canvas>()) return canvas->ScreenToCanvas(screen).y;
  return screen.y;
}

void SongListScroll::Update() {
  const float dt = eng::Time::unscaledDeltaTime();
  for (const eng::Touch& t : eng::Input::touches()) {
    if (pointer_ < 0 && t.phase == eng::TouchPhase::Began && Over(t.position)) {
      pointer_ = t.fingerId;
      dragging_ = false;
      startY_ = lastY_ = CanvasY(t.position);
      velocity_ = 0;
      continue;
    }
    if (t.fingerId != pointer_) continue;
    const float y = CanvasY(t.position);
    if (!dragging_ && std::abs(y - startY_) >= kDragStart) {
      dragging_ = true;
      eng::ui::CancelClick(pointer_);
      lastY_ = startY_;  // the column follows from where the finger went down
    }
    if (dragging_) {
      const float moved = y - lastY_;
      offset += moved;
      // The speed of the last frames carries on as a glide when the finger lifts.
      if (dt > 0) velocity_ = 0.5f * velocity_ + 0.5f * moved / dt;
    }
    lastY_ = y;
    if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      if (!dragging_ || std::abs(velocity_) < kGlideStop) velocity_ = 0;
      pointer_ = -1;
      dragging_ = false;
    } else if (t.phase == eng::TouchPhase::Stationary && dragging_) {
      velocity_ = 0;  // held still: no glide
    }
  }
  if (pointer_ >= 0 && std::none_of(eng::Input::touches().begin(), eng::Input::touches().end(),
                                    [&](const eng::Touch& t) { return t.fingerId == pointer_; }))
    pointer_ = -1;
  if (const float notches = eng::Input::scrollDelta();
      notches != 0 && Over(eng::Input::scrollPosition())) {
    velocity_ = 0;
    offset -= notches * kWheelStep;  // turned away: back towards the first card
  }
  if (pointer_ < 0 && velocity_ != 0) {
    offset += velocity_ * dt;
    velocity_ *= std::exp(-kGlideDecay * dt);
    if (std::abs(velocity_) < kGlideStop || offset <= 0 || offset >= MaxOffset()) velocity_ = 0;
  }
  Apply();
}

// A mode with fewer songs may leave the column scrolled past its end.
void SongListScroll::LateUpdate() { Apply(); }

void SongListScroll::Apply() {
  offset = std::clamp(offset, 0.0f, MaxOffset());
  if (content) content->transform().anchoredPosition.y = offset;
}

}  // namespace Core
