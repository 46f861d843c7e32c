// Tracking authorisation: the answer the SDK settings give, after their delay, on the main
// thread (the way a system prompt answers once the player has tapped).
#include "platform/engine/runtime.h"
#include "platform/rx.h"
#include "platform/tracking.h"
#include "sdk/sdk_behaviour.h"

namespace tracking {

namespace {
struct TrackingState : eng::RuntimeService {
  Status status = Status::NotDetermined;
  std::vector<eng::rx::Disposable> pending;
};
TrackingState& TrackingStandInState() { return eng::Runtime::Current().Service<TrackingState>(); }
}  // namespace

void RequestAuthorization(std::function<void(Status)> answered) {
  const auto& behaviour = sdk::SdkBehaviour::Current();
  if (behaviour.trackingNeverAnswers) return;
  const Status answer = behaviour.trackingAnswer;
  std::erase_if(TrackingStandInState().pending,
                [](const eng::rx::Disposable& d) { return d.IsDisposed(); });
  TrackingStandInState().pending.push_back(
      eng::rx::Timer(behaviour.trackingSeconds, true)
          .Subscribe([answer, answered = std::move(answered)](const int64_t&) {
            TrackingStandInState().status = answer;
            if (answered) answered(answer);
          }));
}

Status CurrentStatus() { return TrackingStandInState().status; }

}  // namespace tracking
