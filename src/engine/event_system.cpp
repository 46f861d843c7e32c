/*
 * Turns the pointer events of a frame into OnPointerDown, OnPointerUp and OnPointerClick calls.
 * ProcessInput runs as an input-phase hook; for a down it raycasts the root canvases, climbs from
 * the hit graphic to a handler and calls Down. presses_ then ties the pointer to that handler, at
 * most one entry per pointer, so the later up reaches it through Held and Up wherever the pointer
 * has moved.
 */
#include "engine/event_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/guarded_call.h"
#include "engine/runtime_state.h"
#include "engine/ui_layout.h"
#include "platform/engine/log.h"

namespace eng::detail {

namespace {
void WalkHits(const GameObject& go, const UiFrame& frame, Vec2 point, Graphic*& hit) {
  // The placement is worked out at the first eligible graphic and shared by the others on the same
  // object.
  bool placed = false;
  UiPlacement place;
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<Graphic*>(c.get());
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (!placed) {
      place = Place(frame);
      placed = true;
    }
    // Later in tree order draws on top, so the last hit wins. Rotation is not hit-tested, and
    // a rectangle scaled to nothing catches nothing.
    if (place.rect.width > 0 && place.rect.height > 0 && place.rect.Contains(point)) hit = g;
  }
  // An inactive child is skipped with its whole subtree.
  for (auto& child : go.children())
    if (child->activeInHierarchy())
      WalkHits(*child, ChildFrame(frame, child->transform()), point, hit);
}

}  // namespace

UiEventSystem::UiEventSystem() {
  hook_ = Runtime::Current().AddPhaseHook(FramePhase::Input, [this] { ProcessInput(); });
}

UiEventSystem::~UiEventSystem() {
  if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
}

UiEventSystem& UiEventSystem::Get() { return Runtime::Current().Service<UiEventSystem>(); }

Graphic* UiEventSystem::Raycast(Vec2 screen) const {
  std::vector<Canvas*> canvases;
  RootCanvases(canvases);
  // From the back of the list: the first canvas with a hit ends the search, so canvases nearer the
  // front are not walked.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    Graphic* hit = nullptr;
    WalkHits(canvas->gameObject(), CanvasFrame(canvas->transform()), canvas->ScreenToCanvas(screen),
             hit);
    if (hit) return hit;
  }
  return nullptr;
}

Component* UiEventSystem::HandlerFor(GameObject* go) {
  for (GameObject* at = go; at; at = at->parent())
    for (auto& c : at->components())
      if (c->isActiveAndEnabled() && AsHandler(c.get())) return c.get();
  return nullptr;
}

void UiEventSystem::Down(Component* handler, const PointerEventData& data) {
  // Replaces an entry whose handler is gone. The new one is stored before the callback, so
  // OnPointerDown can already cancel its own click.
  std::erase_if(presses_, [&](const Press& p) { return p.pointer == data.pointerId; });
  presses_.push_back({data.pointerId, handler});
  CallLoggingFailure(handler, "OnPointerDown", [&] { AsHandler(handler)->OnPointerDown(data); });
}

Component* UiEventSystem::Held(int pointer) const {
  for (const Press& p : presses_)
    if (p.pointer == pointer) return p.handler.get();
  return nullptr;
}

void UiEventSystem::CancelClick(int pointer) {
  for (Press& p : presses_)
    if (p.pointer == pointer) p.clicks = false;
}

void UiEventSystem::Up(Component* handler, const PointerEventData& data, Component* clickOver) {
  // Both answers are read before the entry is erased, since they come from it.
  bool held = Held(data.pointerId) == handler;
  const bool clicks = std::none_of(presses_.begin(), presses_.end(), [&](const Press& p) {
    return p.pointer == data.pointerId && !p.clicks;
  });
  if (held) std::erase_if(presses_, [&](const Press& p) { return p.pointer == data.pointerId; });
  // OnPointerUp may destroy the handler; the handle then turns null and the click is dropped.
  Handle<Component> alive(handler);
  CallLoggingFailure(handler, "OnPointerUp", [&] { AsHandler(handler)->OnPointerUp(data); });
  if (held && clicks && alive && clickOver == handler)
    CallLoggingFailure(handler, "OnPointerClick",
                       [&] { AsHandler(handler)->OnPointerClick(data); });
}

void UiEventSystem::ProcessInput() {
  const auto& events = St().input.frameEvents;
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent e = events[i];
    PointerEventData data{e.pointer, e.position, e.time};
    // Handlers that care when it happened (the lanes) ask Input::eventTime().
    St().input.eventTime = e.time;
    // Resets the event time on each way out of the iteration, the `continue`s included.
    struct Done {
      ~Done() { St().input.eventTime = -1; }
    } done;
    if (e.kind == InputEvent::Kind::PointerDown) {
      if (Held(e.pointer)) continue;  // a second down without an up: the finger is already down
      Graphic* hit = Raycast(e.position);
      Component* handler = hit ? HandlerFor(&hit->gameObject()) : nullptr;
      if (handler) Down(handler, data);
    } else if (e.kind == InputEvent::Kind::PointerUp) {
      Component* handler = Held(e.pointer);
      // Null means no press, or a handler destroyed while held; the latter's entry is cleared
      // here.
      if (!handler) {
        std::erase_if(presses_, [&](const Press& p) { return p.pointer == e.pointer; });
        continue;
      }
      // Found before OnPointerUp can change the layout. Pressing A and releasing over B gives A
      // the up, and neither a click.
      Graphic* hit = Raycast(e.position);
      Up(handler, data, hit ? HandlerFor(&hit->gameObject()) : nullptr);
    }
  }
}

}  // namespace eng::detail
