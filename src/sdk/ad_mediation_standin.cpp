// The ad-mediation stand-in: loads answer after their latency with the configured fill and
// failures, adverts are house adverts on screen, rewarded videos reload by themselves, and
// every event reaches the game on the main thread.
#include "sdk/ad_mediation_standin.h"

#include <sstream>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/rx.h"
#include "sdk/house_ads.h"
#include "sdk/sdk_behaviour.h"

namespace admediation {

namespace {

using eng::rx::MainThreadDispatcher;

// The run's shared ad state, reached through Mediation(). Each ready/loading pair works as a small
// state machine: a load sets loading, its answer clears it and may set ready, and a show takes
// ready away again. The two interstitial flags and the two rewarded flags don't affect each other.
struct MediationState : eng::RuntimeService {
  Events events;
  StandInReport report;
  bool interstitialReady = false, interstitialLoading = false;
  bool rewardedReady = false, rewardedLoading = false;
  int bannerGeneration = 0;
  int auction = 0;
  std::vector<eng::rx::Disposable> timers;
};
MediationState& Mediation() { return eng::Runtime::Current().Service<MediationState>(); }
const sdk::SdkBehaviour& Behaviour() { return sdk::SdkBehaviour::Current(); }

// Drops the finished timers before adding one, so the list holds little more than the waits still
// pending however many adverts a run loads. The work should look up Mediation() again when it
// runs, as the callers here do, because it runs long after the caller has returned.
void After(double seconds, std::function<void()> work) {
  auto& timers = Mediation().timers;
  std::erase_if(timers, [](const eng::rx::Disposable& d) { return d.IsDisposed(); });
  timers.push_back(
      eng::rx::Timer(seconds, true).Subscribe([work = std::move(work)](const int64_t&) {
        work();
      }));
}

// Events go through the main-thread dispatcher, as a real SDK's do with client-side callbacks.
template <class Slot, class... Args>
void Raise(Slot Events::*slot, Args... args) {
  // The slot is looked up when the message is delivered, not when the event is raised, so a
  // handler assigned in between still gets it and one cleared in between does not. Arguments are
  // copied into the message because the caller's own are gone by then.
  MainThreadDispatcher::Post([slot, args...] {
    auto& handler = Mediation().events.*slot;
    if (handler) handler(args...);
  });
}

void Impression(const char* adUnit, double baseRevenue, const std::string& placement) {
  auto& st = Mediation();
  ++st.report.impressions;
  ImpressionData data;
  data.country = "US";
  data.adNetwork = "house";
  // The counter moves here, and encryptedCpm below reads the same value, so the first impression
  // carries auction-1 and cpm-1. Setting encryptedCpm before this line would pair it with the
  // previous auction.
  data.auctionId = "auction-" + std::to_string(++st.auction);
  data.placement = placement;
  data.adUnit = adUnit;
  data.instanceName = "house-" + std::string(adUnit);
  data.encryptedCpm = "cpm-" + std::to_string(st.auction);
  // Spreads the base by up to a fifth either way: an interstitial's 0.012 becomes something from
  // 0.0096 to 0.0144.
  data.revenue =
      baseRevenue * std::uniform_real_distribution<double>(0.8, 1.2)(sdk::StandInRandom());
  Raise(&Events::onImpressionDataReady, data);
}

void LoadRewarded() {
  auto& st = Mediation();
  // Makes the call harmless at any time: it does nothing before initialisation, during a load or
  // with a video in hand. The callers below can therefore ask for a reload without checking first.
  if (st.rewardedReady || st.rewardedLoading || !st.report.initialized) return;
  st.rewardedLoading = true;
  After(Behaviour().rewarded.loadSeconds, [] {
    auto& s = Mediation();
    // Cleared before the outcome is known, since the retry below goes through the same guard and
    // would stop there if the flag were still set.
    s.rewardedLoading = false;
    const auto& kind = Behaviour().rewarded;
    // Neither kind of failure raises an event; the game just sees no video available. With
    // loadSeconds at 3, the next attempt starts 5 seconds after the failure and answers 3 seconds
    // later.
    if (sdk::Chance(kind.loadFailureRate) || !sdk::Chance(kind.fill)) {
      // The SDK keeps trying by itself.
      After(kind.loadSeconds + 2, [] { LoadRewarded(); });
      return;
    }
    s.rewardedReady = true;
    Raise(&Events::onRewardedVideoReady);
  });
}

}  // namespace

std::string ImpressionData::ToString() const {
  return "ImpressionData{" + adUnit + " " + adNetwork + " " + placement + "}";
}

// Gives every field set by Impression() except encryptedCpm.
std::string ImpressionData::AllData() const {
  std::ostringstream s;
  s << "auctionId=" << auctionId << " adUnit=" << adUnit << " country=" << country
    << " adNetwork=" << adNetwork << " instanceName=" << instanceName << " placement=" << placement
    << " revenue=" << revenue;
  return s.str();
}

Events& events() { return Mediation().events; }
StandInReport& Report() { return Mediation().report; }

// Recorded for the report only: Raise() goes through the dispatcher whatever is set here.
void SetClientSideCallbacks(bool on) { Mediation().report.clientSideCallbacks = on; }
void SetNetworkStateTracking(bool) {}
// Turns the optional from unset to an answer, so a refusal can be told from no answer. Loads don't
// consult it.
void SetConsent(bool consent) { Mediation().report.consent = consent; }
std::string PluginVersion() { return "house-mediation 1.0"; }
std::string AdvertiserId() { return "00000000-0000-0000-0000-000000000000"; }
void ValidateIntegration() {}

void Init(const std::string& appKey) {
  auto& st = Mediation();
  ++st.report.initCalls;
  st.report.appKey = appKey;
  // The call is still counted and its key kept, but initialized stays false, so rewarded videos
  // don't load in such a run.
  if (Behaviour().mediationNeverInitialises) return;
  After(Behaviour().mediationInitSeconds, [] {
    // Must come before LoadRewarded(), which returns at once while this flag is false.
    Mediation().report.initialized = true;
    Raise(&Events::onInitializationCompleted);
    LoadRewarded();
  });
}

bool IsInterstitialReady() { return Mediation().interstitialReady; }

void LoadInterstitial() {
  auto& st = Mediation();
  // Counted before the guard, so the report shows how often the game asked, including requests
  // ignored because an advert was loading or ready.
  ++st.report.interstitialLoads;
  if (st.interstitialReady || st.interstitialLoading) return;
  st.interstitialLoading = true;
  After(Behaviour().interstitial.loadSeconds, [] {
    auto& s = Mediation();
    s.interstitialLoading = false;
    const auto& kind = Behaviour().interstitial;
    // A failed load is reported once and not retried, unlike a rewarded one; the game has to call
    // LoadInterstitial() again. The fill is drawn only when the network failure did not occur.
    if (sdk::Chance(kind.loadFailureRate))
      return Raise(&Events::onInterstitialLoadFailed, 520, std::string("network error"));
    if (!sdk::Chance(kind.fill))
      return Raise(&Events::onInterstitialLoadFailed, 509, std::string("no fill"));
    s.interstitialReady = true;
    Raise(&Events::onInterstitialReady);
  });
}

void ShowInterstitial(const std::string& placement) {
  auto& st = Mediation();
  const auto& kind = Behaviour().interstitial;
  if (!st.interstitialReady)
    return Raise(&Events::onInterstitialShowFailed, 509, std::string("no advert loaded"));
  // Taken before the failure draw, so a failed show also uses up the advert and a new load is
  // needed.
  st.interstitialReady = false;
  if (sdk::Chance(kind.showFailureRate))
    return Raise(&Events::onInterstitialShowFailed, 520, std::string("show failed"));
  sdk::HouseAdRequest request;
  request.kind = "interstitial";
  request.placement = placement;
  request.length = kind.length;
  request.closableAfter = kind.closableAfter;
  // The placement is captured by value because the advert opens and reports after the caller's
  // string may be gone.
  request.onShown = [placement] {
    Raise(&Events::onInterstitialShowSucceeded);
    Impression("interstitial", 0.012, placement);
  };
  request.onClicked = [] { Raise(&Events::onInterstitialClicked); };
  request.onClosed = [](bool) { Raise(&Events::onInterstitialClosed); };
  if (!sdk::ShowHouseAd(request))
    Raise(&Events::onInterstitialShowFailed, 520, std::string("another advert is on screen"));
}

bool IsRewardedVideoAvailable() { return Mediation().rewardedReady; }

void ShowRewardedVideo(const std::string& placement) {
  auto& st = Mediation();
  const auto& kind = Behaviour().rewarded;
  if (!st.rewardedReady)
    return Raise(&Events::onRewardedVideoShowFailed, 509, std::string("no advert loaded"));
  // Has to be cleared before the LoadRewarded() calls below, which do nothing while a video counts
  // as ready.
  st.rewardedReady = false;
  if (sdk::Chance(kind.showFailureRate)) {
    LoadRewarded();
    return Raise(&Events::onRewardedVideoShowFailed, 520, std::string("show failed"));
  }
  sdk::HouseAdRequest request;
  request.kind = "rewarded";
  request.placement = placement;
  request.length = kind.length;
  request.onShown = [placement] { Impression("rewarded_video", 0.025, placement); };
  request.onRewarded = [] { Raise(&Events::onRewardedVideoRewarded, 1); };
  request.onClicked = [] { Raise(&Events::onRewardedVideoClicked, std::string("coins")); };
  // The reload starts on closing, whether or not the reward was earned, so the next video becomes
  // available without the game asking.
  request.onClosed = [](bool) {
    Raise(&Events::onRewardedVideoClosed);
    LoadRewarded();
  };
  if (!sdk::ShowHouseAd(request)) {
    // Nothing was shown, so the loaded video is put back and can be offered again without another
    // load.
    st.rewardedReady = true;
    Raise(&Events::onRewardedVideoShowFailed, 520, std::string("another advert is on screen"));
  }
}

void LoadBanner(BannerPosition position) {
  auto& st = Mediation();
  // Ties the answer to this request. If this call takes number 1 and DestroyBanner() moves the
  // counter to 2, the timer finds 1 against 2 and ends without showing a banner or raising an
  // event.
  const int generation = ++st.bannerGeneration;
  After(Behaviour().banner.loadSeconds, [generation, position] {
    auto& s = Mediation();
    if (generation != s.bannerGeneration) return;  // destroyed or asked for again meanwhile
    const auto& kind = Behaviour().banner;
    if (sdk::Chance(kind.loadFailureRate))
      return Raise(&Events::onBannerLoadFailed, 520, std::string("network error"));
    if (!sdk::Chance(kind.fill))
      return Raise(&Events::onBannerLoadFailed, 509, std::string("no fill"));
    sdk::ShowHouseBanner(position == BannerPosition::Bottom);
    Raise(&Events::onBannerLoaded);
    Impression("banner", 0.0008, "");
  });
}

void DestroyBanner() {
  // Hiding alone would not be enough: a load still waiting would bring the banner back, so its
  // number is made stale too.
  ++Mediation().bannerGeneration;
  sdk::HideHouseBanner();
}

float BannerHeight() { return sdk::kBannerHeight; }

void OnApplicationPause(bool) {}

}  // namespace admediation
