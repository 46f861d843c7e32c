#pragma once
// The desktop backend: a portrait window, SDL input turned into the runtime's input queue,
// drawing through SdlRenderer, sound through SdlAudio. Chosen at start by the executable.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/frame_stats.h"
#include "platform/engine/runtime.h"

namespace eng::sdl {

class SdlAudio;
class SdlControllers;
class SdlRenderer;

struct DesktopConfig {
  int width = 540;
  int height = 960;
  std::string screenshot;  // write a PNG of frame `frames` and stop
  long long frames = -1;   // stop after this many frames
  bool stats = false;      // print frame and clock figures at exit
  std::string trace;       // write one line per frame to this file
  bool gpu = false;        // SDL's accelerated driver instead of the software renderer
};

class SdlBackend : public Backend {
 public:
  SdlBackend(Runtime& runtime, DesktopConfig config);
  ~SdlBackend() override;
  bool ok() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  void BeginFrame() override;
  void Render() override;
  AudioBackend* Audio() override;
  void FollowMusic(AudioSource& source) override;
  const char* Name() const override { return "sdl"; }
  bool Deterministic() const override { return false; }

  bool closeRequested() const { return closeRequested_; }
  /// Waits out the rest of the frame when there is no vsync.
  void PaceFrame(int targetFps);
  bool SaveScreenshot(const std::string& file);
  std::string StatsReport() const;
  SdlAudio* audio() const { return audio_.get(); }

 private:
  void HandleEvent(const SDL_Event& e);
  /// When an input event happened, on the runtime's clock.
  double EventMoment(Uint32 timestamp) const;
  /// Sets SDL_FRAMEBUFFER_ACCELERATION to 0 (unless the environment sets it) when the
  /// renderer about to be made is the software one (`software`, or SDL_RENDER_DRIVER says so).
  static void UseDirectFramebufferIfSoftware(bool software = false);
  Vec2 ToScreen(float windowX, float windowY) const;  // window pixels -> runtime screen, y up
  int PointerIdFor(SDL_FingerID finger);

  Runtime& runtime_;
  DesktopConfig config_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> draw_;
  std::unique_ptr<SdlAudio> audio_;
  std::unique_ptr<SdlControllers> controllers_;
  std::string error_;
  bool closeRequested_ = false;
  bool vsync_ = false;
  bool mouseDown_ = false;
  long long framesDrawn_ = 0;
  std::vector<std::optional<SDL_FingerID>> fingers_;  // by pointer id - 1; empty: free
  uint64_t frameStartTicks_ = 0;
  FrameStats frames_;
};

#ifdef __EMSCRIPTEN__
/// The page's clock (performance.now, in seconds) when the current frame read its input: the
/// moment that Time::unscaledTime stands for. A page script or a test can time input by it.
double WebInputReadAt();
#endif

/// Runs the game in a window until it quits. Returns the exit code.
int RunDesktop(Runtime& runtime, const DesktopConfig& config);

}  // namespace eng::sdl
