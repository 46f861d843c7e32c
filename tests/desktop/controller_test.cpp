// Game controllers on the desktop backend, through SDL's virtual joystick: plugged in, its
// d-pad and face buttons arrive as the Pad keys, and unplugging it closes it.
#include <gtest/gtest.h>

#include "engine/sdl/sdl_controllers.h"
#include "platform/engine/input.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

class ControllerTest : public EngineTest {
 protected:
  // SDL_JoystickSetVirtualButton and hot-plugging only reach the pads through here: the update
  // turns the joystick's new state into queued events, and the loop empties the queue into
  // HandleEvent. Key state is read after a further Frames(1).
  void Pump(eng::sdl::SdlControllers& pads) {
    SDL_GameControllerUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) pads.HandleEvent(e, *runtime_);
  }
};

TEST_F(ControllerTest, VirtualControllerButtonsBecomePadKeys) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    // Scoped so that the pads are destroyed before SDL_QuitSubSystem below.
    eng::sdl::SdlControllers pads;
    // This is a device index, not an instance id; detaching takes it as it is, while the lookup
    // below must convert it first.
    const int index = SDL_JoystickAttachVirtual(
        SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump(pads);
    ASSERT_EQ(pads.count(), 1) << "opened when plugged in";
    // SDL finds only opened joysticks by instance id, so this has to follow the Pump in which the
    // pads open the device.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(joy, nullptr);

    struct Case {
      SDL_GameControllerButton button;
      eng::KeyCode key;
    };
    // Start is the odd one out, arriving as Escape rather than a Pad key.
    const Case cases[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, eng::KeyCode::PadLeft},
                          {SDL_CONTROLLER_BUTTON_DPAD_UP, eng::KeyCode::PadUp},
                          {SDL_CONTROLLER_BUTTON_A, eng::KeyCode::PadSouth},
                          {SDL_CONTROLLER_BUTTON_B, eng::KeyCode::PadEast},
                          {SDL_CONTROLLER_BUTTON_START, eng::KeyCode::Escape}};
    for (const Case& c : cases) {
      SCOPED_TRACE(eng::KeyName(c.key));
      SDL_JoystickSetVirtualButton(joy, c.button, 1);
      Pump(pads);
      Frames(1);
      EXPECT_TRUE(eng::Input::GetKeyDown(c.key));
      SDL_JoystickSetVirtualButton(joy, c.button, 0);
      Pump(pads);
      Frames(1);
      EXPECT_TRUE(eng::Input::GetKeyUp(c.key));
    }

    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    Pump(pads);
    EXPECT_EQ(pads.count(), 0) << "closed when unplugged";
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace tugbeat::test
