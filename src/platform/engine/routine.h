#pragma once
// Routines: step-wise tasks written as C++20 coroutines and advanced once per frame by the
// engine, in the routine phase (after Update). A routine owned by a component stops when
// the component is disabled or destroyed.
//
//   Routine Blink(Image* img) {
//     co_await WaitForSeconds{0.5f};      // game time: stops while the time scale is 0
//     co_await WaitForSecondsRealtime{1};  // real time
//     co_await NextFrame{};
//     co_await WaitUntil{[&] { return ready; }};
//     co_await someAsyncOperation;         // std::shared_ptr<AsyncOperation>
//     co_await OtherRoutine();             // runs the child, resumes when it ends
//   }
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace eng {

/// Something that finishes later: a scene load, a resource load, a download.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// Scene loads stop at 0.9 until this is true.
  bool allowSceneActivation = true;
  /// Runs when the operation completes (at once if it already has).
  void OnCompleted(std::function<void()> callback);

  void SetProgress(float progress) { progress_ = progress; }
  void Complete();

 private:
  float progress_ = 0;
  bool done_ = false;
  std::vector<std::function<void()>> completed_;
};

struct NextFrame {};
struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

struct RoutineId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

class Routine;

namespace detail {
struct TimeWait {
  double until;
  bool real;
};
struct FrameWait {
  int64_t frame;
};
struct ConditionWait {
  std::function<bool()> condition;
  bool whileTrue;
};
using Wait = std::variant<std::monostate, FrameWait, TimeWait, ConditionWait,
                          std::shared_ptr<AsyncOperation>, RoutineId>;

FrameWait MakeFrameWait();
TimeWait MakeTimeWait(float seconds, bool real);
/// Starts `child` under the routine that is running now; returns its id, or none if it ended.
RoutineId StartChild(Routine child);
}  // namespace detail

/// A coroutine handle owned by the engine's routine runner once started.
class Routine {
 public:
  struct promise_type {
    detail::Wait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(NextFrame) {
      wait = detail::MakeFrameWait();
      return {};
    }
    std::suspend_always await_transform(WaitForSeconds w) {
      wait = detail::MakeTimeWait(w.seconds, false);
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) {
      wait = detail::MakeTimeWait(w.seconds, true);
      return {};
    }
    std::suspend_always await_transform(WaitUntil w) {
      wait = detail::ConditionWait{std::move(w.condition), false};
      return {};
    }
    std::suspend_always await_transform(WaitWhile w) {
      wait = detail::ConditionWait{std::move(w.condition), true};
      return {};
    }
    std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op) {
      wait = std::move(op);
      return {};
    }
    template <class Op>
    requires std::is_base_of_v<AsyncOperation, Op> std::suspend_always await_transform(
        std::shared_ptr<Op> op) {
      wait = std::shared_ptr<AsyncOperation>(std::move(op));
      return {};
    }
    struct ChildAwaiter {
      RoutineId child;
      bool await_ready() const noexcept { return !child; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    ChildAwaiter await_transform(Routine child) {
      RoutineId id = detail::StartChild(std::move(child));
      if (id) wait = id;
      return ChildAwaiter{id};
    }
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the runner.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

class Component;
/// Routines that no component owns (services, tests). They run until they end or are stopped.
class Routines {
 public:
  Routines() = delete;
  static RoutineId Start(Routine routine);
  static RoutineId StartOwned(Component* owner, Routine routine);
  static void Stop(RoutineId id);
  static bool IsRunning(RoutineId id);
};

}  // namespace eng
