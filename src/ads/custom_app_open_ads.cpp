/*
 * Keeps one app-open advert ready and shows it when the app returns to the foreground.
 * InitializeAds stores the unit ids, starts the SDK, then subscribes to app state and requests the
 * first advert; a failed request moves to the next tier through tierIndex. ShowAppOpenAd wires the
 * advert's events, and both dismissal and a failed presentation drop the advert, run the stored
 * callback and request another.
 */
#include "ads/custom_app_open_ads.h"

#include "analytics/analytics_manager.h"
#include "framework/build_settings.h"
#include "framework/game_messages.h"
#include "framework/game_utils.h"
#include "platform/engine/log.h"

namespace Kestrune::Ads {

namespace {
// Replaces the first occurrence of each slot: "Tier{0}- ID:{1}" with "2" and "x" gives "Tier2-
// ID:x". An argument without a slot is ignored.
std::string Format(std::string text, std::initializer_list<std::string> args) {
  int i = 0;
  for (const std::string& a : args) {
    const std::string slot = "{" + std::to_string(i++) + "}";
    if (auto at = text.find(slot); at != std::string::npos) text.replace(at, slot.size(), a);
  }
  return text;
}
}  // namespace

void CustomAppOpenAds::InitializeAds(const AppOpenAdvertiserSettings& settings, bool testAd) {
  enableTestAd = testAd;
  appId = settings.appId;
  ID_TIER_1 = settings.ID_TIER_1;
  ID_TIER_2 = settings.ID_TIER_2;
  ID_TIER_3 = settings.ID_TIER_3;
  ID_TEST = BuildSettings::Get(BuildSettings::kAppOpenTestUnit);
  eng::Handle<CustomAppOpenAds> self(this);
  appopen::Initialize([self] {
    if (!self) return;
    eng::Debug::Log("App open SDK initialised");
    appopen::SetIOSAppPauseOnBackground(true);
    appopen::SubscribeAppState([self](bool foreground) {
      if (self) self->OnAppStateChanged(foreground);
    });
    self->LoadAppOpenAd(nullptr);
  });
}

std::string CustomAppOpenAds::UnitId() const {
  if (enableTestAd) return ID_TEST;
  return tierIndex == 3 ? ID_TIER_3 : tierIndex == 2 ? ID_TIER_2 : ID_TIER_1;
}

void CustomAppOpenAds::LoadAppOpenAd(std::function<void()> actionLoadDone) {
  const std::string id = UnitId();
  // Copied now so that the log lines in the answer name the tier that was requested, even if
  // tierIndex has moved on.
  const int tier = tierIndex;
  eng::Debug::Log(
      Format("Start request Open App Ads: Tier{0}- ID:{1}", {std::to_string(tier), id}));
  eng::Handle<CustomAppOpenAds> self(this);
  appopen::Load(id, [self, tier, id, actionLoadDone](std::shared_ptr<appopen::AppOpenAd> loaded,
                                                     const std::string& error) {
    if (!self) return;
    if (loaded) {
      eng::Debug::Log("LoadAppOpenAd App open ad is loaded");
      self->ad = std::move(loaded);
      self->initialized = true;
      self->tierIndex = 1;
      self->loadTime = wallclock::UtcSeconds();
      if (actionLoadDone) actionLoadDone();
      return;
    }
    eng::Debug::Log(Format("Failed to load AOA tier {0} - id: {1}. Reason: {2}",
                           {std::to_string(tier), id, error}));
    // Tiers 1, 2 and 3 are tried in turn. A failure at 3 makes the index 4, which ends the chain
    // and resets it to 1 for the next request.
    if (++self->tierIndex < 4)
      self->LoadAppOpenAd(nullptr);
    else
      self->tierIndex = 1;
  });
}

// An advert loaded at second 1000 is usable at 15399 and refused at 15400, when its age reaches
// 14400.
bool CustomAppOpenAds::IsAppOpenAdAvailable() {
  return ad && wallclock::UtcSeconds() - loadTime < kMaxAgeSeconds;
}

bool CustomAppOpenAds::ShowAppOpenAd(std::function<void()> closed) {
  if (!IsAppOpenAdAvailable() || isShowingAd) return false;
  eng::Handle<CustomAppOpenAds> self(this);
  ad->onDismissed = [self] {
    if (!self) return;
    eng::Debug::Log("Closed app open ad");
    // The state is cleared before the message and the callback go out, so listeners find no advert
    // showing.
    self->ad.reset();
    self->isShowingAd = false;
    GameMessages::AppOpenAdMessage message;
    message.AppOpenAdState = GameMessages::AppOpenAdState::CLOSED;
    GameUtils::RaiseMessage(message);
    if (auto done = std::move(self->appOpenAdClosed)) done();
    self->LoadAppOpenAd(nullptr);
  };
  ad->onFailedToPresent = [self](const std::string& message) {
    if (!self) return;
    eng::Debug::Log(Format("Failed to present the ad (reason: {0})", {message}));
    self->ad.reset();
    if (auto done = std::move(self->appOpenAdClosed)) done();
    self->LoadAppOpenAd(nullptr);
  };
  ad->onPresented = [self] {
    eng::Debug::Log("Displayed app open ad");
    if (self) self->isShowingAd = true;
  };
  ad->onImpressionRecorded = [] {
    eng::Debug::Log("Recorded ad impression");
    AnalyticsManager::LogEventClickAOAAds();
  };
  ad->onPaid = [](const std::string& currency, int64_t value) {
    eng::Debug::Log(Format("Received paid event. (currency: {0}, value: {1}",
                           {currency, std::to_string(value)}));
  };
  // Stored before Show, since a dismissal inside that call already takes it.
  appOpenAdClosed = std::move(closed);
  // The advert may present and even close inside Show: keep it alive through the call.
  auto showing = ad;
  showing->Show();
  eng::Debug::Log("=== Show AOA ===");
  return true;
}

// ResumeFromAds is set around full-screen adverts and the consent dialog, so coming back from one
// of those does not put an app-open advert on top.
void CustomAppOpenAds::OnAppStateChanged(bool foreground) {
  if (!foreground) return;
  auto* manager = AppOpenAdManager::Instance();
  if (manager && !manager->ResumeFromAds && AppOpenAdManager::enableAppOpenAdSetting())
    ShowAppOpenAd(nullptr);
}

}  // namespace Kestrune::Ads
