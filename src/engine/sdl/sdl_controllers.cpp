/*
 * Turns SDL controller events into key presses and releases on the runtime's queue.
 * SdlBackend::HandleEvent offers its events here first, and a true result keeps them from its own
 * switch. Added and removed events maintain open_, whose handles the destructor closes; button
 * events go through MapButton.
 */
#include "engine/sdl/sdl_controllers.h"

#include <algorithm>
#include <string>

#include "engine/sdl/sdl_event_time.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace eng::sdl {

SdlControllers::SdlControllers() {
  ok_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Failure only warns: open_ stays empty and the other inputs still work.
  if (!ok_) Debug::LogWarning(std::string("No game controllers: ") + SDL_GetError());
}

SdlControllers::~SdlControllers() {
  // Handles are closed before the subsystem that owns them shuts down.
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
  if (ok_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<KeyCode> SdlControllers::MapButton(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return KeyCode::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return KeyCode::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return KeyCode::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return KeyCode::PadRight;
    case SDL_CONTROLLER_BUTTON_X:
      return KeyCode::PadWest;
    case SDL_CONTROLLER_BUTTON_A:
      return KeyCode::PadSouth;
    case SDL_CONTROLLER_BUTTON_Y:
      return KeyCode::PadNorth;
    case SDL_CONTROLLER_BUTTON_B:
      return KeyCode::PadEast;
    // The phone's back button.
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
      return KeyCode::Escape;
    default:
      return std::nullopt;
  }
}

bool SdlControllers::HandleEvent(const SDL_Event& e, Runtime& runtime) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index, valid only for opening.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        if (std::find(open_.begin(), open_.end(), c) == open_.end()) open_.push_back(c);
        const char* name = SDL_GameControllerName(c);
        Debug::Log(std::string("Controller connected: ") + (name ? name : "unnamed"));
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      // `which` is the instance id here.
      std::erase_if(open_, [&](SDL_GameController* c) {
        SDL_Joystick* j = SDL_GameControllerGetJoystick(c);
        // False keeps the entry; a match is closed before erase_if drops its pointer.
        if (!j || SDL_JoystickInstanceID(j) != e.cdevice.which) return false;
        SDL_GameControllerClose(c);
        return true;
      });
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // An unmapped button queues nothing yet still counts as handled. A press SDL stamped 12 ms
      // ago is queued at unscaledTime minus 0.012.
      if (auto key = MapButton(e.cbutton.button))
        runtime.QueueKey(*key, e.type == SDL_CONTROLLERBUTTONDOWN,
                         EventMoment(e.cbutton.timestamp));
      return true;
    default:
      return false;
  }
}

}  // namespace eng::sdl
