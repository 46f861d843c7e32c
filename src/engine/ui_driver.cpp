// Pressing UI directly by object, for the headless driver and tests.
#include <cstddef>
#include <string>

#include "engine/event_system.h"
#include "engine/ui_layout.h"
#include "platform/engine/render.h"
#include "platform/engine/ui.h"

namespace eng::ui {

namespace {
// Taps use a pointer of their own so they never disturb a held lane.
constexpr int kTapPointer = -1;

// `why` is optional. The constant false lets a caller store the reason and return in one
// statement.
bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

std::nullptr_t NoHandler(std::string* why, std::string text) {
  Fail(why, std::move(text));
  return nullptr;
}

// Only the root canvas is checked for being enabled. An object under no canvas counts as shown as
// soon as it is active.
bool Shown(GameObject* target) {
  if (!target->activeInHierarchy()) return false;
  Canvas* canvas = detail::RootCanvasOf(*target);
  return !canvas || canvas->isActiveAndEnabled();
}

std::string PathOf(const GameObject& go) {
  return go.parent() ? PathOf(*go.parent()) + "/" + go.name() : go.name();
}

// What a finger at `at` would press: the handler above the topmost raycast target there.
Component* UnderFinger(Vec2 at, Graphic** hit = nullptr) {
  Graphic* top = detail::UiEventSystem::Get().Raycast(at);
  if (hit) *hit = top;
  return top ? detail::UiEventSystem::HandlerFor(&top->gameObject()) : nullptr;
}

// A Selectable on the target itself can veto the press even when the handler belongs to another
// object; the handler's own flag is then checked as well.
bool Interactable(GameObject* target, Component* handler) {
  for (auto& c : target->components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && !s->interactable) return false;
  auto* s = dynamic_cast<Selectable*>(handler);
  return !s || s->interactable;
}

// The handler a press on `target` reaches, or null with the reason.
Component* Pressable(GameObject* target, std::string* why) {
  if (!target) return NoHandler(why, "the object is missing");
  std::string name = "'" + target->name() + "'";
  if (!target->activeInHierarchy())
    return NoHandler(why, name + " is hidden (not active in the hierarchy)");
  if (!Shown(target)) return NoHandler(why, name + " is hidden (its canvas is disabled)");
  Component* handler = detail::UiEventSystem::HandlerFor(target);
  if (!handler) return NoHandler(why, name + " has nothing to press (no enabled pointer handler)");
  if (!Interactable(target, handler)) return NoHandler(why, name + " is not interactable");
  // A finger at the centre presses whatever is on top there, so a covered object is refused.
  Graphic* hit = nullptr;
  if (UnderFinger(ScreenCenter(target), &hit) != handler) {
    if (!hit)
      return NoHandler(why, name + " cannot be reached (nothing at its centre takes a press)");
    return NoHandler(why, name + " is covered by '" + PathOf(hit->gameObject()) + "'");
  }
  return handler;
}

// Compares object identity up the parent chain: a handler on the target itself counts, one on a
// child or sibling does not.
bool AtOrAbove(const Component* handler, const GameObject* target) {
  for (const GameObject* at = target; at; at = at->parent())
    if (&handler->gameObject() == at) return true;
  return false;
}
}  // namespace

bool Tap(GameObject* target, std::string* why) {
  Component* handler = Pressable(target, why);
  if (!handler) return false;
  auto& events = detail::UiEventSystem::Get();
  Handle<GameObject> alive(target);
  PointerEventData data{kTapPointer, ScreenCenter(target)};
  events.Down(handler, data);
  // The down may have hidden, moved or covered the object; then the release is no click.
  Component* over = alive ? UnderFinger(data.position) : nullptr;
  if (Handle<Component>(handler)) events.Up(handler, data, over);
  return true;
}

bool PointerDown(GameObject* target, int pointerId, std::string* why) {
  Component* handler = Pressable(target, why);
  if (!handler) return false;
  detail::UiEventSystem::Get().Down(handler, {pointerId, ScreenCenter(target)});
  return true;
}

bool PointerUp(GameObject* target, int pointerId, std::string* why) {
  if (!target) return Fail(why, "the object is missing");
  auto& events = detail::UiEventSystem::Get();
  PointerEventData data{pointerId, ScreenCenter(target)};
  Component* held = events.Held(pointerId);
  if (held && AtOrAbove(held, target)) {
    events.Up(held, data, UnderFinger(data.position));
    return true;
  }
  Component* handler = Pressable(target, why);
  if (!handler) return false;
  events.Up(handler, data, nullptr);
  return true;
}

GameObject* HitAt(Vec2 screen) {
  Graphic* hit = detail::UiEventSystem::Get().Raycast(screen);
  return hit ? &hit->gameObject() : nullptr;
}

void CancelClick(int pointerId) { detail::UiEventSystem::Get().CancelClick(pointerId); }

// Prefers the placement in the canvas, converted to screen units; an object outside any canvas is
// projected through the main camera. With no target, or neither canvas nor camera, the result is a
// default Vec2.
Vec2 ScreenCenter(GameObject* target) {
  if (!target) return {};
  detail::UiPlacement place;
  Canvas* canvas = nullptr;
  if (detail::PlaceInCanvas(*target, place, &canvas))
    return canvas->CanvasToScreen(place.rect.Center());
  if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(target->transform().position());
  return {};
}

}  // namespace eng::ui
