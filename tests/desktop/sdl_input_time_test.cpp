// The desktop backend dates each input event by SDL's own timestamp: as far back from the frame
// that reads it as SDL saw it, at most kMaxEventAge, so a press is judged where it happened.
#include <gtest/gtest.h>

#include "engine/sdl/sdl_backend.h"
#include "engine/sdl/sdl_event_time.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

class SdlInputTimeTest : public EngineTest {};

TEST_F(SdlInputTimeTest, KeysAreDatedBackByTheirAgeUpToTheCap) {
  auto backend = std::make_unique<eng::sdl::SdlBackend>(*runtime_, eng::sdl::DesktopConfig{});
  ASSERT_TRUE(backend->ok()) << backend->error();
  // The runtime's frames now read SDL's queue at their start, as the desktop loop's do.
  runtime_->SetBackend(std::move(backend));
  // SDL's clock starts with it: wait until a timestamp can be older than the cap.
  const Uint32 cap = static_cast<Uint32>(eng::sdl::kMaxEventAge * 1000);
  while (SDL_GetTicks() < cap + 50) SDL_Delay(10);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Seconds(0.5);  // the run's clock too, so a moment dated back by the cap is still in the run

  struct Case {
    const char* what;
    int ageMs;  // how long before the frame reads it SDL saw the event (negative: a clock ahead)
    double datedBack;
  };
  const Case cases[] = {
      {"just now", 0, 0},
      {"40 ms before the frame", 40, 0.040},
      {"older than the cap", static_cast<int>(cap) + 40, eng::sdl::kMaxEventAge},
      {"stamped ahead of SDL's clock", -30, 0},
  };
  bool down = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    down = !down;
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = SDLK_s;
    e.key.timestamp = static_cast<Uint32>(static_cast<int>(SDL_GetTicks()) - c.ageMs);
    // Added as it is: SDL_PushEvent would stamp it with the present.
    ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1)
        << SDL_GetError();
    Frames(1);
    const double readAt = eng::Time::unscaledTime();
    ASSERT_EQ(eng::Input::keyEvents().size(), 1u);
    const eng::KeyEvent& key = eng::Input::keyEvents()[0];
    EXPECT_EQ(key.key, eng::KeyCode::S);
    EXPECT_EQ(key.down, down);
    EXPECT_NEAR(readAt - key.time, c.datedBack, 0.003);
  }
  runtime_->SetBackend(nullptr);
}

}  // namespace
}  // namespace tugbeat::test
