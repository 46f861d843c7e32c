// What the first screen and the SDK stand-ins add to a host: their settings from --sdk, the
// scripted network of headless runs, and their part of the driver's `state`.
#include "ads/sdk_auto_initializer.h"
#include "analytics/consent_dialog.h"
#include "app/host.h"
#include "platform/engine_all.h"
#include "scenes/preload_scene.h"
#include "sdk/house_ads.h"
#include "sdk/sdk_behaviour.h"

namespace tugbeat::app {

namespace {

void AddStartupState(nlohmann::json& s) {
  auto* init = eng::FindObjectOfType<Kestrune::SdkAutoInitializer>();
  s["startup"] = {{"step", init ? init->currentStep() : std::string("None")},
                  {"progress", init ? init->progressValue() : 0.0f}};
  if (auto ad = sdk::CurrentHouseAd())
    s["advert"] = {{"kind", ad->kind},
                   {"placement", ad->placement},
                   {"secondsLeft", ad->secondsLeft},
                   {"closable", ad->closable}};
  else
    s["advert"] = nullptr;
  const sdk::BannerState banner = sdk::CurrentHouseBanner();
  s["banner"] = {{"shown", banner.shown},
                 {"position", banner.bottom ? "bottom" : "top"},
                 {"height", banner.height}};
  auto* dialog = eng::FindObjectOfType<Kestrune::ConsentDialog>();
  s["consent"] = {
      {"dialogShown", dialog != nullptr},
      {"accept", eng::PlayerPrefs::GetInt(Kestrune::ConsentDialog::kAcceptConsent, -1)}};
  nlohmann::json dialogs = nlohmann::json::array();
  for (auto* d : eng::FindObjectsOfType<Kestrune::BaseDialog>())
    dialogs.push_back(d->gameObject().name());
  s["dialogs"] = dialogs;
}

}  // namespace

void InstallStartup(Host& host) {
  Scenes::RegisterPreloadScene();
  auto& behaviour = sdk::SdkBehaviour::Current();
  if (const std::string& file = host.options().sdkFile; !file.empty()) {
    std::string error;
    if (!sdk::ReadSdkBehaviour(file, behaviour, error)) throw FlagError("--sdk: " + error);
  }
  Scenes::PreloadSwitches& sw = Scenes::NextPreloadSwitches();
  sw.tracking = behaviour.tracking.value_or(sw.tracking);
  sw.appOpenAds = behaviour.appOpenAds.value_or(sw.appOpenAds);
  sw.ads = behaviour.ads.value_or(sw.ads);
  sw.analytics = behaviour.analytics.value_or(sw.analytics);
  // Past the first screen nobody is asked for consent, unless the settings ask for it.
  const bool firstScreen = FirstScene(host.options()) != "Main";
  sw.consentFlow = behaviour.consentFlow.value_or(firstScreen && sw.consentFlow);
  sw.debugLog = behaviour.debugLog.value_or(sw.debugLog);
  // Headless, the network is what the settings script; the desktop probes the real one.
  if (host.options().headless && !behaviour.offline.empty()) {
    eng::Runtime* runtime = &host.runtime();
    runtime->AddPhaseHook(eng::FramePhase::Input, [runtime] {
      const bool online = sdk::SdkBehaviour::Current().OnlineAt(eng::Time::unscaledTime());
      runtime->SetReachability(online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                      : eng::NetworkReachability::NotReachable);
    });
  }
  host.driver().AddStateProvider(AddStartupState);
}

void StartPastFirstScreen(Host& host) {
  if (FirstScene(host.options()) == "Main") Scenes::StartServicesWithoutFirstScreen();
}

}  // namespace tugbeat::app
