#pragma once
// Routes pointer presses to UI handlers. At the input phase of each frame it takes the
// pointer-down and pointer-up events that arrived, finds the topmost raycast target under
// each down, and presses the nearest handler at or above it; that handler gets the up of the
// same pointer, and the click too if the pointer is still over it. Engine internal.
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui.h"

namespace eng::detail {

class UiEventSystem : public RuntimeService {
 public:
  UiEventSystem();
  ~UiEventSystem() override;
  static UiEventSystem& Get();

  /// The topmost live raycast target under the screen point, or null.
  Graphic* Raycast(Vec2 screen) const;
  /// The nearest live component at or above `go` that takes presses, or null.
  static Component* HandlerFor(GameObject* go);
  static IPointerHandler* AsHandler(Component* c) { return dynamic_cast<IPointerHandler*>(c); }

  /// Sends the down and remembers the handler for the pointer.
  void Down(Component* handler, const PointerEventData& data);
  /// The handler the pointer is holding, or null.
  Component* Held(int pointer) const;
  /// Sends the up to `handler` (and forgets the pointer if it held that handler), then the
  /// click when the pointer held it and `clickOver` is it.
  void Up(Component* handler, const PointerEventData& data, Component* clickOver);
  /// The pointer's press will end without a click.
  void CancelClick(int pointer);

 private:
  void ProcessInput();
  struct Press {
    int pointer;
    Handle<Component> handler;
    bool clicks = true;
  };
  std::vector<Press> presses_;
  int hook_ = 0;
};

}  // namespace eng::detail
