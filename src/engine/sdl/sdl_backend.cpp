#include "engine/sdl/sdl_backend.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/headless/audio_clock.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_controllers.h"
#include "engine/sdl/sdl_event_time.h"
#include "engine/sdl/sdl_renderer.h"
#include "platform/engine/app.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace eng::sdl {

namespace {
double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
}

double Percentile(const std::vector<double>& v, double p) { return FrameStats::Percentile(v, p); }

std::optional<KeyCode> MapKey(SDL_Keycode key) {
  // Every letter, so any of them can be bound to a lane.
  if (key >= SDLK_a && key <= SDLK_z)
    return KeyFromName(std::string(1, static_cast<char>('A' + (key - SDLK_a))));
  switch (key) {
    case SDLK_LEFT:
      return KeyCode::Left;
    case SDLK_DOWN:
      return KeyCode::Down;
    case SDLK_UP:
      return KeyCode::Up;
    case SDLK_RIGHT:
      return KeyCode::Right;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_BACKQUOTE:
      return KeyCode::BackQuote;
    case SDLK_RETURN:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    default:
      return std::nullopt;
  }
}
}  // namespace

SdlBackend::SdlBackend(Runtime& runtime, DesktopConfig config)
    : runtime_(runtime), config_(std::move(config)) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (!config_.trace.empty() && !frames_.OpenTrace(config_.trace)) {
    error_ = "cannot write the trace file " + config_.trace;
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start the video system: ") + SDL_GetError();
    return;
  }
  // SDL's 2D renderer never tests depth, yet SDL asks for a 16-bit depth buffer by default.
  // On the web that is a second buffer the size of the canvas, cleared by the browser after
  // every frame (about 3 ms a frame in software WebGL at 1080 x 2337).
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  window_ =
      SDL_CreateWindow("Tugbeat", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                       config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  // The game draws little and mostly copies pictures 1:1, which the software renderer does
  // well anywhere; --renderer gpu asks for SDL's accelerated driver instead. SDL_SetHint
  // leaves a choice made in the environment (SDL_RENDER_DRIVER) standing.
  if (!config_.gpu) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  UseDirectFramebufferIfSoftware();
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
  if (renderer_) {
    vsync_ = true;
  } else {
    UseDirectFramebufferIfSoftware(true);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!renderer_) {
    error_ = std::string("cannot draw: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  if (!(info.flags & SDL_RENDERER_PRESENTVSYNC)) vsync_ = false;
  // Drawn at the window's own resolution, letterboxed to the reference aspect (SdlRenderer).
  draw_ = std::make_unique<SdlRenderer>(renderer_);
  audio_ = std::make_unique<SdlAudio>();
  controllers_ = std::make_unique<SdlControllers>();
}

void SdlBackend::UseDirectFramebufferIfSoftware(bool software) {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (!software && !(driver && SDL_strcasecmp(driver, "software") == 0)) return;
  // Without this, SDL hands the software renderer's pixels to the window through OpenGL,
  // which on a machine without a GPU is Mesa's software OpenGL: most of a frame's time at
  // the phone's resolution. Left alone when the user set it.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// Null when the audio object reports not ok, which is also what sends FollowMusic to the headless
// clock.
AudioBackend* SdlBackend::Audio() { return audio_ && audio_->ok() ? audio_.get() : nullptr; }

void SdlBackend::FollowMusic(AudioSource& source) {
  // Without a device nothing moves the music on; the frame clock does, as headless.
  if (!Audio()) Runtime::Current().Service<headless::AudioClock>().Track(source);
}

// Order matters: the drawing helper's textures need the renderer, the renderer needs its window,
// and all of them need SDL's video system still running.
SdlBackend::~SdlBackend() {
  controllers_.reset();
  audio_.reset();
  draw_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlBackend::ToScreen(float x, float y) const {
  // Window coordinates (y down) -> output pixels (they differ on high-DPI screens) -> screen.
  int w = 1, h = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float px = x * ow / std::max(1, w), py = y * oh / std::max(1, h);
  return ComputeLetterbox(ow, oh, Screen::width(), Screen::height())
      .Unmap(px, py, static_cast<float>(Screen::height()));
}

int SdlBackend::PointerIdFor(SDL_FingerID finger) {
  // A finger keeps its slot until it lifts, whichever lifts first: fingers that lift together
  // (a chord let go) must each release their own pointer.
  auto it = std::find(fingers_.begin(), fingers_.end(), finger);
  if (it == fingers_.end()) it = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
  if (it == fingers_.end()) it = fingers_.insert(fingers_.end(), std::nullopt);
  *it = finger;
  return 1 + static_cast<int>(it - fingers_.begin());  // pointer 0 is the mouse
}

#ifdef __EMSCRIPTEN__
namespace {
// How long the browser held the latest input event before handing it to the page (seconds):
// touches can wait a frame or more, and a chord is judged at the touch, not at its delivery.
EM_JS(double, WebInputLag, (), { return Module.tugbeatInputLag || 0; });

// The page's clock (performance.now, seconds) when this frame read its input.
double g_inputReadAt = 0;
}  // namespace

double WebInputReadAt() { return g_inputReadAt; }
#endif

double SdlBackend::EventMoment(Uint32 timestamp) const {
#ifdef __EMSCRIPTEN__
  return sdl::EventMoment(timestamp, WebInputLag());
#else
  return sdl::EventMoment(timestamp);
#endif
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  if (controllers_ && controllers_->HandleEvent(e, runtime_)) return;
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        runtime_.SetApplicationPaused(true);
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        runtime_.SetApplicationPaused(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (e.key.repeat) break;
      if (auto key = MapKey(e.key.keysym.sym))
        runtime_.QueueKey(*key, e.type == SDL_KEYDOWN, EventMoment(e.key.timestamp));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      runtime_.QueuePointer(
          0, ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), mouseDown_,
          EventMoment(e.button.timestamp));
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        runtime_.QueuePointerMove(
            0, ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const float notches = static_cast<float>(e.wheel.y) *
                            (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
      runtime_.QueueScroll(notches, ToScreen(static_cast<float>(x), static_cast<float>(y)));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      // Touch comes normalised to the window.
      int w = 0, h = 0;
      SDL_GetWindowSize(window_, &w, &h);
      int id = PointerIdFor(e.tfinger.fingerId);
      Vec2 p = ToScreen(e.tfinger.x * w, e.tfinger.y * h);
      if (e.type == SDL_FINGERMOTION)
        runtime_.QueuePointerMove(id, p);
      else
        runtime_.QueuePointer(id, p, e.type == SDL_FINGERDOWN, EventMoment(e.tfinger.timestamp));
      if (e.type == SDL_FINGERUP) fingers_[id - 1].reset();
      break;
    }
    default:
      break;
  }
}

void SdlBackend::BeginFrame() {
  frameStartTicks_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
  g_inputReadAt = emscripten_get_now() / 1000;
#endif
  frames_.BeginFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  if (audio_) audio_->Sync(Time::unscaledDeltaTime());
}

void SdlBackend::Render() {
  if (!renderer_) return;
  draw_->Draw();
  ++framesDrawn_;
  // Read back before presenting: after a present the back buffer's contents are undefined.
  if (!config_.screenshot.empty() && framesDrawn_ == config_.frames &&
      !SaveScreenshot(config_.screenshot))
    std::fprintf(stderr, "tugbeat: cannot write %s: %s\n", config_.screenshot.c_str(),
                 SDL_GetError());
  SDL_RenderPresent(renderer_);
  frames_.EndFrame();
}

void SdlBackend::PaceFrame(int targetFps) {
  // Some drivers claim vsync and do not wait (software), so always wait out what is left;
  // with real vsync the present has already used the frame and nothing is left.
  if (targetFps <= 0) return;
  // At 60 fps this is about 16.7 ms, measured from BeginFrame rather than from this call.
  double budget = 1.0 / targetFps;
  double start = static_cast<double>(frameStartTicks_) / SDL_GetPerformanceFrequency();
  for (;;) {
    double left = budget - (Now() - start);
    if (left <= 0) break;
    // Sleeps short of the target because SDL_Delay may overrun: with 10 ms left it asks for 8,
    // then measures again. The last 2 ms are spent spinning.
    if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.0015) * 1000));
  }
}

bool SdlBackend::SaveScreenshot(const std::string& file) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) return false;
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                                 surface->pitch) == 0 &&
            IMG_SavePNG(surface, file.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

std::string SdlBackend::StatsReport() const {
  auto ms = [](double s) { return s * 1000.0; };
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << frames_.Report();
  SDL_RendererInfo info{};
  const char* framebuffer = SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
    out << "renderer: " << info.name << ", framebuffer acceleration "
        << (framebuffer ? framebuffer : "unset") << "\n";
  if (audio_ && audio_->ok()) {
    std::vector<double> abs;
    for (double e : audio_->stats().clockErrors) abs.push_back(std::fabs(e));
    out << "music clock error ms: median " << ms(Percentile(abs, 0.5)) << ", p99 "
        << ms(Percentile(abs, 0.99)) << ", max " << ms(Percentile(abs, 1.0)) << ", snaps "
        << audio_->stats().snaps << "\n";
  } else {
    out << "music clock: no audio device\n";
  }
  return out.str();
}

#ifdef __EMSCRIPTEN__
namespace {
// The browser owns the loop: it calls one frame per display refresh, and the page stays
// responsive between them (input, sound, the page's own script).
struct WebLoop {
  Runtime* runtime;
  SdlBackend* sdl;
  DesktopConfig config;
  double last = 0;
  long long frame = 1;
  int sleepTimeout = std::numeric_limits<int>::min();  // none yet: the first frame tells
};

// The page keeps the screen awake (Screen Wake Lock, where the browser has it) while the game
// asks never to sleep; the page takes the lock again when it comes back into view.
EM_JS(void, WebKeepAwake, (int on), {
  if (Module.tugbeatKeepAwake) Module.tugbeatKeepAwake(!!on);
});

// A hidden page (another tab, the phone locked) gets no frames, so the battle is paused at
// once, from the browser's event, rather than at a frame that comes only on the way back.
EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
  static_cast<WebLoop*>(arg)->runtime->SetApplicationPaused(e->hidden != 0);
  return EM_FALSE;
}

void WebFrame(void* arg) {
  auto* loop = static_cast<WebLoop*>(arg);
  double start = Now();
  double dt = loop->frame == 1 ? 1.0 / 60 : std::min(start - loop->last, 0.25);
  loop->last = start;
  if (const int sleep = Screen::sleepTimeout(); sleep != loop->sleepTimeout) {
    loop->sleepTimeout = sleep;
    WebKeepAwake(sleep == Screen::NeverSleep);
  }
  loop->runtime->Step(dt);
  if (loop->config.frames >= 0 && loop->frame >= loop->config.frames) loop->runtime->Quit();
  ++loop->frame;
  if (loop->runtime->quitRequested()) emscripten_cancel_main_loop();
}
}  // namespace
#endif

int RunDesktop(Runtime& runtime, const DesktopConfig& config) {
  auto backend = std::make_unique<SdlBackend>(runtime, config);
  if (!backend->ok()) {
    std::fprintf(stderr, "tugbeat: %s\n", backend->error().c_str());
    return 1;
  }
  SdlBackend* sdl = backend.get();
  runtime.SetBackend(std::move(backend));
#ifdef __EMSCRIPTEN__
  // Never returns: main's frame is left behind, so everything the loop uses lives on the heap.
  auto* loop = new WebLoop{&runtime, sdl, config};
  loop->last = Now();
  emscripten_set_visibilitychange_callback(loop, EM_FALSE, OnVisibility);
  emscripten_set_main_loop_arg(WebFrame, loop, 0, 1);
  return 0;
#endif
  double last = Now();
  for (long long frame = 1; !runtime.quitRequested(); ++frame) {
    double start = Now();
    double dt = frame == 1 ? 1.0 / 60 : std::min(start - last, 0.25);
    last = start;
    runtime.Step(dt);
    if (sdl->closeRequested()) runtime.Quit();
    if (config.frames >= 0 && frame >= config.frames) runtime.Quit();
    int fps = Application::targetFrameRate();
    sdl->PaceFrame(fps > 0 ? fps : 60);
  }
  if (config.stats) std::fputs(sdl->StatsReport().c_str(), stdout);
  runtime.SetBackend(nullptr);
  return 0;
}

}  // namespace eng::sdl
