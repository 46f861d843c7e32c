// Lane input (touch, keys, autoplay) and the per-lane hit effects of UIGameplay.
#include <string>

#include "gameplay/link/battle_link.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/pool.h"
#include "platform/tween.h"

namespace Core {
namespace {

// Bounds-checked lookup for lists of handles: a negative index, one past the end and an empty
// handle all give null. Callers test that one result, so a list may hold fewer entries than there
// are lanes.
template <class T>
T* At(const std::vector<eng::Handle<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// The same lookup for plain values, returned by copy; an index outside the list gives a
// default-constructed T, which for a sprite pointer is null.
template <class T>
T At(const std::vector<T>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : T{};
}

}  // namespace

// The four ids are built on the first call and then shared. The index is not checked here, so the
// caller must have ruled out lanes outside 0 to kLanes - 1.
const std::string& UIGameplay::EffectId(int lane) {
  static const std::string ids[kLanes] = {
      DefaultIdEffect + std::string("0"), DefaultIdEffect + std::string("1"),
      DefaultIdEffect + std::string("2"), DefaultIdEffect + std::string("3")};
  return ids[lane];
}

void UIGameplay::Update() {
  PlaceLaneButtons();  // a banner may come or go during a battle
  // Every key of a lane presses it (keyboard and controller alike), in the order the keys
  // went, each judged at its own moment.
  for (const eng::KeyEvent& e : eng::Input::keyEvents()) {
    for (int lane = 0; lane < kLanes; ++lane) {
      for (eng::KeyCode key : laneKeys_[lane]) {
        if (key != e.key) continue;
        moment_ = e.time;
        if (e.down)
          OnArrowClick(lane);
        else
          OnArrowClickUp(lane);
      }
    }
  }
  moment_ = -1;
}

double UIGameplay::InputMoment() const {
  return moment_ >= 0 ? moment_ : eng::Time::unscaledTime();
}

// `natural` resizes the image to the new sprite's own size; it is skipped when the lane has no
// sprite, as there is no size to take.
void UIGameplay::PressVisual(int lane, bool natural) {
  if (eng::Image* img = At(lsImgBtnArrows, lane)) {
    img->transform().localScale = eng::Vec3::One();
    img->sprite = At(lsSpriteBtnOns, lane);
    if (natural && img->sprite) img->SetNativeSize();
  }
}

void UIGameplay::ReleaseVisual(int lane, bool natural) {
  if (eng::Image* img = At(lsImgBtnArrows, lane)) {
    img->transform().localScale = scaleDefaultBtn;
    img->sprite = At(lsSpriteBtnOffs, lane);
    if (natural && img->sprite) img->SetNativeSize();
  }
}

void UIGameplay::OnArrowClick(int lane) {
  PressVisual(lane, false);
  ScreenLink::Get().OnButtonClickDown(lane, InputMoment());
}
void UIGameplay::OnArrowDownClick(int lane) {
  PressVisual(lane, true);
  ScreenLink::Get().OnButtonClickDown(lane, InputMoment());
}
void UIGameplay::OnArrowUpClick(int lane) { OnArrowDownClick(lane); }
void UIGameplay::OnArrowRightClick(int lane) { OnArrowDownClick(lane); }

void UIGameplay::OnArrowClickUp(int lane) {
  ReleaseVisual(lane, false);
  ScreenLink::Get().OnButtonClickUp(lane, InputMoment());
}
void UIGameplay::OnArrowClickDownUp(int lane) {
  ReleaseVisual(lane, true);
  ScreenLink::Get().OnButtonClickUp(lane, InputMoment());
}
void UIGameplay::OnArrowClickUpUp(int lane) { OnArrowClickDownUp(lane); }
void UIGameplay::OnArrowClickRightUp(int lane) { OnArrowClickDownUp(lane); }

void UIGameplay::Press(int lane) {
  if (lane < 0 || lane >= kLanes) return;
  if (ScreenLink::Get().CheckPress(lane)) Release(lane);
  OnLaneDown(lane);
}

void UIGameplay::Release(int lane) { OnLaneUp(lane); }

namespace {
// Each lane's pair of button handlers, in lane order.
struct LaneHandlers {
  void (UIGameplay::*down)(int);
  void (UIGameplay::*up)(int);
};
// Indexed directly by lane, so the row order must follow the lane numbers. Lane 0 keeps the
// image's size, while lanes 1 to 3 end in handlers that set the native size.
constexpr LaneHandlers kLaneHandlers[UIGameplay::kLanes] = {
    {&UIGameplay::OnArrowClick, &UIGameplay::OnArrowClickUp},
    {&UIGameplay::OnArrowDownClick, &UIGameplay::OnArrowClickDownUp},
    {&UIGameplay::OnArrowUpClick, &UIGameplay::OnArrowClickUpUp},
    {&UIGameplay::OnArrowRightClick, &UIGameplay::OnArrowClickRightUp},
};
}  // namespace

// The lane buttons call these from their pointer handlers, where the event's moment is known.
void UIGameplay::OnLaneDown(int lane) {
  moment_ = eng::Input::eventTime();
  if (lane >= 0 && lane < kLanes) (this->*kLaneHandlers[lane].down)(lane);
  moment_ = -1;
}

void UIGameplay::OnLaneUp(int lane) {
  moment_ = eng::Input::eventTime();
  if (lane >= 0 && lane < kLanes) (this->*kLaneHandlers[lane].up)(lane);
  moment_ = -1;
}

namespace {

// The copy goes where `over` is, in the world and on screen (a rectangle is drawn by its
// anchored position, not its world one).
void PlaceOver(eng::GameObject& copy, const eng::Transform& over) {
  // The world position is set first because the correction below measures the rectangle where this
  // step leaves it.
  copy.transform().setPosition(over.position());
  if (!copy.transform().isRect) return;
  // The shift is the gap between the two centres: with the target at (100, 40) and the copy at
  // (90, 50), the anchored position moves by (10, -10).
  const eng::Vec2 want = over.CanvasRect().Center(), at = copy.transform().CanvasRect().Center();
  copy.transform().anchoredPosition = copy.transform().anchoredPosition + (want - at);
}

}  // namespace

// Shows a hit on one lane for a quarter of a second: with `up_` set the top arrow changes its
// sprite, otherwise the bottom flash object is switched on. The effect copy is optional, and the
// highlight and its timer work without it.
void UIGameplay::SetCorrectArrow(int lane) {
  if (lane < 0 || lane >= kLanes) return;
  const eng::Prefab* effect = At(lsGoEffectArrows, lane).get();
  eng::GameObject* parent = effectParent ? effectParent.get() : &gameObject();
  // Pooled: a hit every few frames would otherwise build and destroy a copy each time.
  eng::GameObject* copy = effect ? eng::ObjectPool::Spawn(*effect, parent) : nullptr;
  // Captured by value for the completion below, so the branch that was lit is the one undone even
  // if `up_` changes in between.
  bool up = up_;
  if (up) {
    eng::Image* target = At(lsArrowTops, lane);
    if (target) {
      target->sprite = At(lsSpriteArrowCorrects, lane);
      if (target->sprite) target->SetNativeSize();
    }
    if (auto* skeleton = At(lsGoEffectArrowsSkeleton, lane))
      skeleton->SetAnimation(0, EffectAnimationName, false);
    if (copy && target) PlaceOver(*copy, target->transform());
  } else {
    eng::GameObject* flash = At(lsGoArrowCorrectBots, lane);
    if (flash) flash->SetActive(true);
    if (copy && flash) PlaceOver(*copy, flash->transform());
  }
  // Activated only after being placed, so the copy is not switched on at the wrong spot.
  if (copy) copy->SetActive(true);

  const std::string& id = EffectId(lane);
  // Without this, the timer of an earlier hit would end the new highlight early: for hits at 0 and
  // 0.2 s, the first would clear it at 0.25 s, after only 0.05 s.
  eng::tween::Kill(id);
  eng::Handle<UIGameplay> self(this);
  // The setter is empty because the tween serves purely as a 0.25 s timer carrying an id that can
  // be killed.
  eng::tween::To([](float) {}, 0.0f, 1.0f, 0.25f, &gameObject())
      .SetId(id)
      .OnComplete([self, lane, up] {
        if (!self) return;
        if (up) {
          if (eng::Image* target = At(self->lsArrowTops, lane)) {
            target->sprite = At(self->lsSpriteArrowNormals, lane);
            if (target->sprite) target->SetNativeSize();
          }
        } else if (eng::GameObject* flash = At(self->lsGoArrowCorrectBots, lane)) {
          flash->SetActive(false);
        }
      });
}

}  // namespace Core
