/*
 * Drives timers and every-frame streams from the runtime's phase hooks and ends subscriptions
 * whose owner is gone. Subscribing to an observable from Clock makes a Stream and passes it to
 * Add; from then on the ticks find it in streams_ and Emit calls the subscriber. To end a stream,
 * Dispose calls Cancel, which marks it dead, and Compact erases it once depth_ shows that no tick
 * is walking the list.
 */
#include <algorithm>

#include "engine/rx_service.h"
#include "platform/engine/log.h"

namespace eng::rx {

namespace {
constexpr double kEpsilon = 1e-6;  // float frame steps summed in double

uint64_t NextStreamId() {
  static uint64_t next = 0;
  return ++next;
}
}  // namespace

RxService* RxService::instance_ = nullptr;

RxService::RxService() {
  instance_ = this;
  Runtime& rt = Runtime::Current();
  // Owners are checked before anything of a frame can reach them: input, the per-frame
  // streams (after Update) and the timers.
  hooks_[0] = rt.AddPhaseHook(FramePhase::Input, [this] { Sweep(); });
  hooks_[1] = rt.AddPhaseHook(FramePhase::Update, [this](const FrameClock& clock) {
    Sweep();
    TickFrames(clock);
  });
  hooks_[2] = rt.AddPhaseHook(FramePhase::Timers, [this](const FrameClock& clock) {
    Sweep();
    TickTimers(clock);
  });
}

RxService::~RxService() {
  if (auto* rt = Runtime::TryCurrent())
    for (int id : hooks_) rt->RemovePhaseHook(id);
  if (instance_ == this) instance_ = nullptr;
}

Disposable RxService::Add(std::unique_ptr<Stream> stream) {
  uint64_t id = NextStreamId();
  stream->id = id;
  // Captures the id rather than the stream, so a subscription kept after its stream or the whole
  // service is gone does nothing when disposed.
  Disposable subscription([id] {
    if (auto* service = RxService::TryGet()) service->Cancel(id);
  });
  stream->subscription = subscription;
  streams_.push_back(std::move(stream));
  return subscription;
}

void RxService::Cancel(uint64_t id) {
  for (auto& s : streams_)
    if (s->id == id) {
      s->dead = true;
      // Erasing during a tick would shift entries under its index and destroy a callback that may
      // be running, so the tick compacts at its end instead.
      if (depth_ == 0) Compact();
      return;
    }
}

void RxService::Own(Handle<Object> owner, Disposable subscription) {
  owned_.emplace_back(owner, std::move(subscription));
}

void RxService::Sweep() {
  if (owned_.empty()) return;
  for (size_t i = 0; i < owned_.size(); ++i) {
    if (owned_[i].first || owned_[i].second.IsDisposed()) continue;
    // Taken out of the list first, because the action may call Own and make owned_ reallocate.
    Disposable gone = std::move(owned_[i].second);
    owned_[i].second = Disposable();
    gone.Dispose();
  }
  std::erase_if(owned_, [](auto& entry) { return entry.second.IsDisposed(); });
}

void RxService::Emit(Stream& s, int64_t frame) {
  try {
    if (s.everyFrame) {
      s.onNext(frame);
    } else if (s.repeat) {
      s.onNext(s.count++);
    } else {
      // A one-shot is dead before its callback runs, so it is removed even if the callback throws.
      s.dead = true;
      s.onNext(0);
      if (s.onCompleted) s.onCompleted();
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("A subscriber failed and was unsubscribed: ") + e.what());
    s.dead = true;
  }
  // Copied: disposing may run code that drops the stream's own copy.
  if (s.dead) Disposable(s.subscription).Dispose();
}

void RxService::TickFrames(const FrameClock& clock) {
  ++depth_;
  const size_t n = streams_.size();  // streams subscribed while emitting wait a frame
  for (size_t i = 0; i < n; ++i) {
    Stream& s = *streams_[i];
    if (s.everyFrame && !s.dead) Emit(s, clock.frame);
  }
  --depth_;
  Compact();
}

void RxService::TickTimers(const FrameClock& clock) {
  ++depth_;
  const double gameDt = clock.deltaTime;
  const double realDt = clock.unscaledDeltaTime;
  const size_t n = streams_.size();
  for (size_t i = 0; i < n; ++i) {
    Stream& s = *streams_[i];
    if (s.everyFrame || s.dead) continue;
    double dt = s.realTime ? realDt : gameDt;
    if (dt <= 0) continue;  // a time scale of 0 holds game-time timers
    s.elapsed += dt;
    // A hundred steps of 0.01f sum to about 0.99999998, so without the tolerance a 1 s timer would
    // fire a frame late. Firing that early makes the difference below slightly negative, hence the
    // clamp at zero.
    if (s.elapsed < s.period - kEpsilon) continue;
    // At most one tick per frame; a long frame's backlog drains over the next frames.
    s.elapsed = std::max(0.0, s.elapsed - s.period);
    Emit(s, clock.frame);
  }
  --depth_;
  Compact();
}

void RxService::Compact() {
  if (depth_ > 0) return;
  std::erase_if(streams_, [](auto& s) { return s->dead; });
}

// ---- Observables

namespace {
Observable<int64_t> Clock(double seconds, bool realTime, bool repeat, bool everyFrame) {
  return Observable<int64_t>(
      [=](Observable<int64_t>::OnNext onNext, Observable<int64_t>::OnCompleted onCompleted) {
        // Emit calls onNext without a check but tests onCompleted, so only onNext needs a
        // substitute.
        if (!onNext) onNext = [](const int64_t&) {};
        auto stream = std::make_unique<RxService::Stream>();
        stream->everyFrame = everyFrame;
        stream->realTime = realTime;
        stream->repeat = repeat;
        // A zero or negative period fires on the first tick with a positive time step, and with
        // repeat on each such tick.
        stream->period = seconds > 0 ? seconds : 0;
        stream->onNext = std::move(onNext);
        stream->onCompleted = std::move(onCompleted);
        return RxService::Get().Add(std::move(stream));
      });
}
}  // namespace

Observable<int64_t> Timer(double seconds, bool realTime) {
  return Clock(seconds, realTime, false, false);
}
Observable<int64_t> Interval(double period, bool realTime) {
  return Clock(period, realTime, true, false);
}
Observable<int64_t> EveryUpdate() { return Clock(0, false, false, true); }

}  // namespace eng::rx
