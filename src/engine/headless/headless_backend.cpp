// The backend every runtime starts with: no window, no sound, and music positions kept from
// the frame clock, so a run is the same on every machine.
#include "engine/headless/audio_clock.h"
#include "engine/runtime_state.h"

namespace eng {

namespace {
class HeadlessBackend final : public Backend {
 public:
  void FollowMusic(AudioSource& source) override {
    Runtime::Current().Service<headless::AudioClock>().Track(source);
  }
  const char* Name() const override { return "headless"; }
};
}  // namespace

std::unique_ptr<Backend> detail::MakeHeadlessBackend() {
  return std::make_unique<HeadlessBackend>();
}

}  // namespace eng
