// Touches on the desktop backend (the phone's browser runs the same one): each finger is one
// pointer from down to up, whichever finger lifts first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/sdl/sdl_backend.h"
#include "platform/engine/input.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

class TouchTest : public EngineTest {
 protected:
  void Finger(Uint32 type, SDL_FingerID finger, float x) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.type = type;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  // The pointer ids of this frame's touches in that phase.
  static std::vector<int> Ids(eng::TouchPhase phase) {
    std::vector<int> ids;
    for (const eng::Touch& t : eng::Input::touches())
      if (t.phase == phase) ids.push_back(t.fingerId);
    std::sort(ids.begin(), ids.end());
    return ids;
  }
};

TEST_F(TouchTest, FingersLiftedTogetherEachReleaseTheirOwnPointer) {
  auto backend = std::make_unique<eng::sdl::SdlBackend>(*runtime_, eng::sdl::DesktopConfig{});
  ASSERT_TRUE(backend->ok()) << backend->error();
  runtime_->SetBackend(std::move(backend));
  // A chord: two fingers down, then both up in the order they went down.
  Finger(SDL_FINGERDOWN, 10, 0.2f);
  Finger(SDL_FINGERDOWN, 12, 0.8f);
  Frames(1);
  EXPECT_EQ(Ids(eng::TouchPhase::Began), (std::vector<int>{1, 2}));
  Finger(SDL_FINGERUP, 10, 0.2f);
  Finger(SDL_FINGERUP, 12, 0.8f);
  Frames(1);
  EXPECT_EQ(Ids(eng::TouchPhase::Ended), (std::vector<int>{1, 2}));
  // The next chord starts from free pointers; the one still down keeps its own.
  Finger(SDL_FINGERDOWN, 11, 0.2f);
  Finger(SDL_FINGERDOWN, 13, 0.8f);
  Frames(1);
  Finger(SDL_FINGERUP, 11, 0.2f);
  Frames(1);
  EXPECT_EQ(Ids(eng::TouchPhase::Ended), (std::vector<int>{1}));
  Finger(SDL_FINGERDOWN, 14, 0.5f);
  Frames(1);
  EXPECT_EQ(Ids(eng::TouchPhase::Began), (std::vector<int>{1})) << "the freed pointer again";
  Finger(SDL_FINGERUP, 13, 0.8f);
  Finger(SDL_FINGERUP, 14, 0.5f);
  Frames(1);
  EXPECT_EQ(Ids(eng::TouchPhase::Ended), (std::vector<int>{1, 2}));
  runtime_->SetBackend(nullptr);
}

}  // namespace
}  // namespace tugbeat::test
