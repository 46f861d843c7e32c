#pragma once
// The host side of the engine: whoever runs the game (the executable, a test fixture, a
// benchmark) makes one Runtime, starts a scene and steps frames. Game code never needs this
// header; it talks to the static facades (Time, SceneManager, Input, ...).
//
// Frame order, fixed: input, Start + Update, routines (then scene loads), timers and tweens,
// trigger contacts, LateUpdate, render, end of frame (deferred destroys).
//
// Repeatable: a headless Runtime made with the same options (seed, fixed step, the same files
// in its storage and assets), started at the same wall-clock moment and given the same inputs
// before the same frames, goes through the same frames bit for bit, however many runtimes the
// process made before it. Nothing in a frame reads the operating system's clock or randomness,
// and every order (objects, hooks, contacts, callbacks) follows creation order. A recorded run
// of the whole game pins this (tests/app/determinism_test.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/app.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/time.h"

namespace eng {

class AudioBackend;
class AudioSource;

enum class FramePhase { Input, Update, Routines, Timers, Physics, LateUpdate, Render, EndOfFrame };
constexpr int kFramePhaseCount = 8;

struct RuntimeOptions {
  std::string storageDir;  // private storage; created if missing
  std::string assetsDir;   // packaged resources
  double fixedStep = 1.0 / 60.0;
  uint64_t seed = 1;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float simulatedLoadSeconds = 1.0f;  // how long a headless async scene load takes to reach 0.9
};

/// A per-runtime service made on first use (tween runner, physics world, audio mixer, ...).
class RuntimeService {
 public:
  virtual ~RuntimeService() = default;
};

/// What a backend does each frame: feed input, draw, play sound. The runtime starts with the
/// headless one (no pixels, no sound, music positions kept from the frame clock); a host may
/// choose another before the first frame.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void BeginFrame() {}
  virtual void Render() {}
  /// Its sound output, told of every source's transitions; null is silent.
  virtual AudioBackend* Audio() { return nullptr; }
  /// A source starts or resumes playing. A backend whose output does not set positions from
  /// a device follows it and moves it on by the real time of each frame.
  virtual void FollowMusic(AudioSource&) {}
  virtual const char* Name() const = 0;
  /// True where runs must be bit-for-bit repeatable (headless): work the game could hand to a
  /// thread (save writes, decoding ahead) is then done in place or not at all. The desktop
  /// says false and runs it in the background.
  virtual bool Deterministic() const { return true; }
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static Runtime* TryCurrent();

  const RuntimeOptions& options() const { return options_; }
  /// Chooses the backend; null goes back to the headless one.
  void SetBackend(std::unique_ptr<Backend> backend);
  Backend* backend() const { return backend_.get(); }
  /// Puts `output` in place of the backend's sound output (a test's recorder); null goes back.
  void SetAudioOutput(AudioBackend* output) { audioOutput_ = output; }
  /// The sound output sources report to: the one put in place, else the backend's.
  AudioBackend* audioOutput() const;

  /// One frame of `realDelta` seconds of real time (the fixed step by default).
  void Step();
  void Step(double realDelta);
  bool InFrame() const { return inFrame_; }

  /// Runs the quitting notifications (once); the host then stops stepping.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  /// Raises the application pause or resume notification.
  void SetApplicationPaused(bool paused);
  void SetReachability(NetworkReachability value) { reachability_ = value; }
  NetworkReachability reachability() const { return reachability_; }

  // Input as the backend or the driver delivers it; it takes effect at the next frame start.
  // `at` is when it happened on the real-time clock (Time::unscaledTime); left out, it is
  // the start of the frame that handles it.
  void QueueKey(KeyCode key, bool down, double at = -1);
  void QueuePointer(int id, Vec2 screenPosition, bool down, double at = -1);
  void QueuePointerMove(int id, Vec2 screenPosition);
  /// A mouse wheel turned `notches` (away from the player positive) with the pointer there.
  void QueueScroll(float notches, Vec2 screenPosition);

  /// Calls `hook` in `phase` every frame until removed, with the frame's clock. Hooks run in
  /// the order added.
  int AddPhaseHook(FramePhase phase, std::function<void(const FrameClock&)> hook);
  int AddPhaseHook(FramePhase phase, std::function<void()> hook);
  void RemovePhaseHook(int id);

  /// Runs `hook` at the end of the constructor of every Runtime made from now on; for
  /// engine modules that must be present in every frame (the main-thread dispatcher).
  static void AddCreationHook(std::function<void(Runtime&)> hook);

  template <class S>
  S& Service() {
    // A slot per service type, fixed on first use in the process: reaching a service every
    // frame costs an index, not a hash lookup.
    static const size_t slot = NextServiceSlot();
    if (slot < services_.size() && services_[slot]) return *static_cast<S*>(services_[slot].get());
    auto service = std::make_unique<S>();
    S& ref = *service;
    AdoptService(slot, std::move(service));
    return ref;
  }

  /// This frame's clocks (the last frame's between steps).
  const FrameClock& clock() const;

  struct State;
  State& state() { return *state_; }

 private:
  RuntimeOptions options_;
  std::unique_ptr<Backend> backend_;
  AudioBackend* audioOutput_ = nullptr;
  std::unique_ptr<State> state_;
  static size_t NextServiceSlot();
  void AdoptService(size_t slot, std::unique_ptr<RuntimeService> service);

  std::vector<std::unique_ptr<RuntimeService>> services_;  // by slot
  std::vector<size_t> serviceOrder_;                       // slots in order of creation
  NetworkReachability reachability_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
};

}  // namespace eng
