#pragma once
// A small reactive-streams kit: observables with subscriptions that dispose, one-shot and
// repeating timers on game or real time, and a dispatcher that hands work from other
// threads to the main thread (drained at the start of each frame).
//
// Timers tick in the frame's timer phase, at most once per frame; one subscribed during a
// frame already counts that frame's time. A subscriber that throws is logged and unsubscribed.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/object.h"

namespace eng::rx {

/// A subscription. Disposing twice is harmless. Copies share the same subscription.
class Disposable {
 public:
  Disposable() = default;
  explicit Disposable(std::function<void()> dispose);
  void Dispose() const;
  bool IsDisposed() const;
  /// Disposes when the owner (a game object or a component) is destroyed. Owners are checked at
  /// the start of every frame and again before the per-frame streams and the timers emit.
  const Disposable& AddTo(const Object* owner) const;

 private:
  struct State {
    std::function<void()> dispose;
    bool disposed = false;
  };
  std::shared_ptr<State> state_;
};

template <class T>
class Observable {
 public:
  using OnNext = std::function<void(const T&)>;
  using OnCompleted = std::function<void()>;
  using SubscribeFn = std::function<Disposable(OnNext, OnCompleted)>;
  Observable() = default;
  explicit Observable(SubscribeFn subscribe) : subscribe_(std::move(subscribe)) {}
  Disposable Subscribe(OnNext onNext, OnCompleted onCompleted = {}) const {
    return subscribe_ ? subscribe_(std::move(onNext), std::move(onCompleted)) : Disposable();
  }

 private:
  SubscribeFn subscribe_;
};

/// Emits 0 once after `seconds`, then completes (its subscription then reads disposed).
Observable<int64_t> Timer(double seconds, bool realTime = false);
/// Emits 0, 1, 2, ... every `period` seconds (first after one period).
Observable<int64_t> Interval(double period, bool realTime = false);
/// Every frame while subscribed (the frame count), after the components' Update.
Observable<int64_t> EveryUpdate();

/// Adapts an add/remove handler pair: subscribing adds the forwarding handler,
/// disposing removes that same handler.
template <class T, class Handler>
Observable<T> FromEvent(std::function<Handler(std::function<void(const T&)>)> makeHandler,
                        std::function<void(Handler)> add, std::function<void(Handler)> remove) {
  return Observable<T>([=](typename Observable<T>::OnNext next, auto) {
    Handler h = makeHandler(std::move(next));
    add(h);
    return Disposable([=] { remove(h); });
  });
}

class MainThreadDispatcher {
 public:
  /// Safe from any thread; runs on the main thread at the next frame start, in posting order.
  /// Work still queued when the runtime ends is dropped with it.
  static void Post(std::function<void()> work);
  /// Runs what is queued (the engine calls this; tests may too).
  static void Drain();
};

}  // namespace eng::rx
