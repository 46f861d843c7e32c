/*
 * Creates the SDK services as persistent objects and, for the Preload scene, puts a loading screen
 * in front of them. BuildServices copies the switches from NextPreloadSwitches into the
 * SdkAutoInitializer, so they have to be set before either entry point runs. BuildPreloadScene
 * then gives that initializer the progress bar; StartServicesWithoutFirstScreen creates the
 * services alone, and just when no initializer exists yet. RegisterPreloadScene makes the scene
 * loadable by name.
 */
#include "scenes/preload_scene.h"

#include "ads/advertisements.h"
#include "ads/app_open_ad_manager.h"
#include "ads/consent_link.h"
#include "ads/notices.h"
#include "ads/sdk_auto_initializer.h"
#include "analytics/analytics_sdk_manager.h"
#include "analytics/app_tracking_transparency.h"
#include "analytics/attribution_manager.h"
#include "framework/base_scene.h"
#include "framework/build_settings.h"
#include "framework/dialog_manager.h"
#include "framework/dont_destroy_on_load_object.h"
#include "framework/never_sleep.h"
#include "framework/run_state.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "scenes/dialogs.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

// Holds the switches in per-run state, so that NextPreloadSwitches can hand out a reference that
// callers change in place.
struct PreloadRun : eng::RuntimeService {
  PreloadSwitches switches;
};

// A persistent object holding one SDK service.
template <class T>
T* Service(const char* name) {
  // Marked to survive scene loads, since the services have to outlast the change from Preload to
  // Main.
  eng::GameObject* go = eng::GameObject::Create(name);
  go->AddComponent<Kestrune::DontDestroyOnLoadObject>();
  return go->AddComponent<T>();
}

void BuildScreen(Kestrune::SdkAutoInitializer* init) {
  using namespace panel;
  eng::GameObject* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::Canvas>();
  AddImage(Fill(canvasGo, "bg"), "UI/Loading/bg");
  AddImage(Rect(canvasGo, "imgLogo", {0, 420}, {760, 380}), "UI/Common/logo");
  eng::GameObject* sliderGo = Rect(canvasGo, "sliderProgress", {0, -600}, {800, 50});
  auto* slider = sliderGo->AddComponent<eng::Slider>();
  slider->interactable = false;
  AddImage(sliderGo, "UI/Loading/bar_back");
  eng::Image* fill = AddImage(Rect(sliderGo, "imgFill", {0, 0}, {800, 50}), "UI/Loading/bar_fill");
  // A filled image starting at 0 draws an empty bar. The slider gets it as fillImage below, and
  // has interactable off so that touch can't move the bar.
  fill->type = eng::Image::Type::Filled;
  fill->fillAmount = 0;
  slider->fillImage = fill;
  AddText(Rect(canvasGo, "txtLoading", {0, -500}, {700, 80}), "Getting ready...", 52);
  init->progressBar = slider;
}

}  // namespace

PreloadSwitches& NextPreloadSwitches() { return Kestrune::detail::RunState<PreloadRun>().switches; }

namespace {

// The persistent SDK services and the start-up that starts them.
Kestrune::SdkAutoInitializer* BuildServices(bool withFirstScreen) {
  // The consent dialog can be opened from the settings whichever scene the run began in.
  Kestrune::Ads::InstallConsentLink();
  using Kestrune::BuildSettings;
  namespace Ads = Kestrune::Ads;
  // This is a reference, but the values are copied below, so changing a switch after this call
  // doesn't reach an initializer already built.
  const PreloadSwitches& sw = NextPreloadSwitches();

  auto* init = Service<Kestrune::SdkAutoInitializer>("SdkAutoInitializer");
  init->withFirstScreen = withFirstScreen;
  // NeverSleep shares the initializer's persistent object, so it stays on after the first scene is
  // gone.
  init->gameObject().AddComponent<Kestrune::NeverSleep>();
  init->enableAppTrackingTransparency = sw.tracking;
  init->enableAppOpenAd = sw.appOpenAds;
  init->enableAds = sw.ads;
  init->enableAnalyticsSdk = sw.analytics;
  init->enableDebugLog = sw.debugLog;
  init->sceneNameToLoad = Kestrune::SceneName::Main;

  Service<Kestrune::ATT::AppTrackingTransparency>("AppTrackingTransparency");
  Service<Kestrune::AttributionManager>("AttributionManager");
  Service<Kestrune::AnalyticsSdkManager>("AnalyticsSdkManager");

  auto* aoa = Service<Ads::AppOpenAdManager>("AppOpenAdManager");
  aoa->typeAdvertiser = Ads::SupportedAdvertisers::DisplayNetwork;
  aoa->appOpenAdvertiserSettings = {Ads::AppOpenAdvertiserSettings(
      Ads::SupportedPlatforms::Android, BuildSettings::Get(BuildSettings::kAppOpenAppId),
      BuildSettings::Get(BuildSettings::kAppOpenTier1),
      BuildSettings::Get(BuildSettings::kAppOpenTier2),
      BuildSettings::Get(BuildSettings::kAppOpenTier3))};

  auto* ads = Service<Ads::Advertisements>("Advertisements");
  ads->typeAdvertiser = Ads::SupportedAdvertisers::Mediation;
  ads->enableConsentFlow = sw.consentFlow;
  Ads::AdvertiserSettings android;
  android.platform = Ads::SupportedPlatforms::Android;
  android.appId = BuildSettings::Get(BuildSettings::kMediationAppKey);
  ads->advertisers = {Ads::Advertiser(nullptr, Ads::SupportedAdvertisers::Mediation, {android})};

  Service<Kestrune::DialogManager>("DialogManager")->policyLink =
      BuildSettings::Get(BuildSettings::kPrivacyPolicyLink);
  Service<Kestrune::AdsNotAvailable>("AdsNotAvailable");
  Service<Kestrune::LoadingAdsCanvas>("LoadingAdsCanvas");
  Service<Kestrune::InternetNotAvailable>("InternetNotAvailable");
  return init;
}

}  // namespace

void BuildPreloadScene() {
  eng::GameObject* cameraGo = eng::GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  cameraGo->transform().localPosition = {0, 0, -10};
  cameraGo->AddComponent<eng::Camera>();
  eng::GameObject::Create("BaseScene")->AddComponent<Kestrune::BaseScene>();
  // The services come first because BuildScreen stores its slider in the initializer they return.
  BuildScreen(BuildServices(true));
}

void StartServicesWithoutFirstScreen() {
  // The services persist across scenes, so building them again would leave two of each. A run that
  // came through Preload already has them.
  if (!Kestrune::SdkAutoInitializer::IsExist()) BuildServices(false);
}

void RegisterPreloadScene() {
  RegisterDialogPrefabs();
  // The dialogs are registered on each call, before this check; just the scene itself is guarded
  // against a second registration.
  if (eng::SceneManager::HasScene("Preload")) return;
  eng::SceneManager::RegisterScene("Preload", [] { BuildPreloadScene(); });
}

}  // namespace Scenes
