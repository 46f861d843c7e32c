#pragma once
// Game controllers through SDL's controller API: opened as they are plugged in, closed as they
// go, their d-pad and face buttons queued as the Pad keys (Back and Start as Escape).
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/engine/input.h"

namespace eng {
class Runtime;
}

namespace eng::sdl {

class SdlControllers {
 public:
  SdlControllers();
  ~SdlControllers();
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  /// Takes the controller events among `e`; true when it was one.
  bool HandleEvent(const SDL_Event& e, Runtime& runtime);
  int count() const { return static_cast<int>(open_.size()); }

  static std::optional<KeyCode> MapButton(int button);

 private:
  bool ok_ = false;
  std::vector<SDL_GameController*> open_;
};

}  // namespace eng::sdl
