// The app-open SDK stand-in: loads answer after their latency with the configured fill and
// failures, adverts are house adverts on screen, and every callback reaches the game on the
// main thread.
#include <memory>
#include <vector>

#include "platform/app_open_ads.h"
#include "platform/engine/runtime.h"
#include "platform/rx.h"
#include "sdk/house_ads.h"
#include "sdk/sdk_behaviour.h"

namespace appopen {

namespace {

using eng::rx::MainThreadDispatcher;

// Hears the app going to the background and coming back.
class AppStateWatcher : public eng::Component {
 public:
  // Each listener is told whether the app is in the foreground, the reverse of the engine's flag:
  // a pause of true reaches them as false.
  std::vector<std::function<void(bool)>> listeners;
  void OnApplicationPause(bool paused) override {
    for (auto& l : listeners) l(!paused);
  }
};

// The watcher handle is empty until the first subscription; the timers belong to loads and
// initialisation.
struct AppOpenState : eng::RuntimeService {
  eng::Handle<AppStateWatcher> watcher;
  std::vector<eng::rx::Disposable> timers;
};
AppOpenState& AppOpenStandInState() { return eng::Runtime::Current().Service<AppOpenState>(); }

// When the time is up the work is posted rather than run inside the timer, so callbacks to the
// game arrive through the dispatcher like those of a shown advert.
void After(double seconds, std::function<void()> work) {
  auto& timers = AppOpenStandInState().timers;
  std::erase_if(timers, [](const eng::rx::Disposable& d) { return d.IsDisposed(); });
  timers.push_back(
      eng::rx::Timer(seconds, true).Subscribe([work = std::move(work)](const int64_t&) {
        MainThreadDispatcher::Post(work);
      }));
}

// Must be owned by a shared_ptr, as Load() creates it, because Show() takes further references to
// itself.
class StandInAd : public AppOpenAd, public std::enable_shared_from_this<StandInAd> {
 public:
  void Show() override {
    const auto& b = sdk::SdkBehaviour::Current().appOpen;
    // Failure messages hold the advert weakly: if the game lets go of it before delivery, the
    // callback is skipped. The callbacks of an advert on screen hold it strongly instead, so they
    // still arrive after the game has dropped its pointer.
    std::weak_ptr<StandInAd> weak = weak_from_this();
    auto fail = [weak](const std::string& why) {
      MainThreadDispatcher::Post([weak, why] {
        if (auto self = weak.lock(); self && self->onFailedToPresent) self->onFailedToPresent(why);
      });
    };
    if (sdk::Chance(b.showFailureRate)) return fail("the advert could not be shown");
    sdk::HouseAdRequest request;
    request.kind = "app_open";
    request.length = b.length;
    request.closableAfter = b.closableAfter;
    // Held by the screen until it closes.
    auto keep = shared_from_this();
    // One message carries all three callbacks, which fixes their order: presented, impression,
    // then payment. Each is checked separately, so the game may set just those it needs.
    request.onShown = [keep] {
      MainThreadDispatcher::Post([keep] {
        if (keep->onPresented) keep->onPresented();
        if (keep->onImpressionRecorded) keep->onImpressionRecorded();
        if (keep->onPaid) keep->onPaid("USD", 1200);
      });
    };
    request.onClosed = [keep](bool) {
      MainThreadDispatcher::Post([keep] {
        if (keep->onDismissed) keep->onDismissed();
      });
    };
    if (!sdk::ShowHouseAd(request)) fail("another advert is on screen");
  }
};

}  // namespace

void Initialize(std::function<void()> done) {
  const auto& b = sdk::SdkBehaviour::Current();
  // The callback is dropped here and will not be called, so a game that waits for it needs a way
  // on without it.
  if (b.appOpenNeverInitialises) return;
  After(b.appOpenInitSeconds, std::move(done));
}

void SetIOSAppPauseOnBackground(bool) {}

void SubscribeAppState(std::function<void(bool)> changed) {
  auto& st = AppOpenStandInState();
  // All subscribers share one watcher, and its object is persistent so that it outlives the change
  // of scene. Subscribing does not report the current state; the first call comes with the next
  // pause or return.
  if (!st.watcher) {
    eng::GameObject* go = eng::GameObject::Create("AppOpenAppState");
    go->MarkPersistent();
    st.watcher = go->AddComponent<AppStateWatcher>();
  }
  st.watcher->listeners.push_back(std::move(changed));
}

void Load(const std::string&, LoadDone done) {
  const auto& b = sdk::SdkBehaviour::Current().appOpen;
  // The delay is fixed when the load is asked for, but the failure and fill rates are read when it
  // answers, so changes made meanwhile count. Each call answers once, with a new advert or with
  // null and a reason.
  After(b.loadSeconds, [done = std::move(done)] {
    const auto& kind = sdk::SdkBehaviour::Current().appOpen;
    if (sdk::Chance(kind.loadFailureRate)) return done(nullptr, "network error");
    if (!sdk::Chance(kind.fill)) return done(nullptr, "no fill");
    done(std::make_shared<StandInAd>(), "");
  });
}

}  // namespace appopen
