#pragma once
// The ad-mediation SDK as the game sees it: start it with an app key, load and show
// interstitials, show rewarded videos (it loads those by itself), load a banner strip, and
// hear what happened through its event slots. With client-side callbacks on, every event
// reaches the game on the main thread. The build links a stand-in that shows the game's own
// house adverts (sdk/ad_mediation_standin.cpp).
#include <functional>
#include <string>

namespace admediation {

enum class BannerPosition { Top, Bottom };

/// One impression the SDK reports, with what it earned.
struct ImpressionData {
  std::string country;
  std::string adNetwork;
  std::string auctionId;
  std::string placement;
  std::string adUnit;  // contains "banner", "video" (rewarded) or "interstitial"
  std::string instanceName;
  std::string encryptedCpm;
  double revenue = 0;  // US dollars
  std::string ToString() const;
  std::string AllData() const;
};

/// The SDK's events; a slot left empty is not called.
struct Events {
  std::function<void()> onInitializationCompleted;
  std::function<void(const ImpressionData&)> onImpressionDataReady;
  std::function<void()> onBannerLoaded;
  std::function<void(int code, const std::string& description)> onBannerLoadFailed;
  std::function<void()> onBannerClicked;
  std::function<void()> onInterstitialReady;
  std::function<void(int code, const std::string& description)> onInterstitialLoadFailed;
  std::function<void()> onInterstitialShowSucceeded;
  std::function<void(int code, const std::string& description)> onInterstitialShowFailed;
  std::function<void()> onInterstitialClicked;
  std::function<void()> onInterstitialClosed;
  std::function<void()> onRewardedVideoReady;
  std::function<void(int code, const std::string& description)> onRewardedVideoShowFailed;
  std::function<void()> onRewardedVideoClosed;
  std::function<void(int amount)> onRewardedVideoRewarded;
  std::function<void(const std::string& rewardName)> onRewardedVideoClicked;
};
/// The current run's event slots.
Events& events();

void SetClientSideCallbacks(bool on);
void SetNetworkStateTracking(bool on);
void SetConsent(bool consent);
std::string PluginVersion();
std::string AdvertiserId();
void ValidateIntegration();
/// Starts the SDK; onInitializationCompleted follows (never, if it never starts).
void Init(const std::string& appKey);

bool IsInterstitialReady();
void LoadInterstitial();
void ShowInterstitial(const std::string& placement);
bool IsRewardedVideoAvailable();
void ShowRewardedVideo(const std::string& placement);
/// Loads a banner of the SDK's smart size; it shows itself once loaded.
void LoadBanner(BannerPosition position);
void DestroyBanner();
/// Height of the SDK's banner strip, in canvas units of the 1080 x 1920 reference screen.
float BannerHeight();
void OnApplicationPause(bool paused);

}  // namespace admediation
