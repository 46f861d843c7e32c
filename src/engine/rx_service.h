#pragma once
// Per-runtime state of the reactive-streams kit: the timers, the every-frame streams and
// the subscriptions tied to an owner's life. Internal to the engine.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/rx.h"

namespace eng::rx {

class RxService : public RuntimeService {
 public:
  RxService();
  ~RxService() override;
  static RxService& Get() { return Runtime::Current().Service<RxService>(); }
  /// The live service, or null (no runtime, or nothing used the kit yet).
  static RxService* TryGet() { return instance_; }

  struct Stream {
    uint64_t id = 0;
    bool everyFrame = false;
    bool realTime = false;
    bool repeat = false;
    bool dead = false;
    double period = 0;
    double elapsed = 0;
    int64_t count = 0;
    std::function<void(const int64_t&)> onNext;
    std::function<void()> onCompleted;
    Disposable subscription;  // disposed when the stream completes
  };
  /// Registers a timer (or an every-frame stream) and returns its subscription.
  Disposable Add(std::unique_ptr<Stream> stream);
  void Cancel(uint64_t id);
  void Own(Handle<Object> owner, Disposable subscription);

 private:
  void Sweep();
  void TickFrames(const FrameClock& clock);
  void TickTimers(const FrameClock& clock);
  void Emit(Stream& s, int64_t frame);
  void Compact();

  static RxService* instance_;
  std::vector<std::unique_ptr<Stream>> streams_;
  std::vector<std::pair<Handle<Object>, Disposable>> owned_;
  int depth_ = 0;
  int hooks_[3] = {};
};

}  // namespace eng::rx
