#pragma once
// What the advert stand-ins put on screen: full-screen house adverts for the game's own songs
// and skins, above everything, and the banner strip. Full-screen adverts count down on real
// time (the game's clock is stopped while they are up).
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "platform/engine/object.h"

namespace sdk {

/// One full-screen advert to show.
struct HouseAdRequest {
  std::string kind;  // "interstitial", "rewarded" or "app_open"
  std::string placement;
  /// Seconds it runs; 0 completes it at once (and closes it by itself).
  double length = 5;
  /// Seconds before the close button works; rewarded adverts can always be closed (early,
  /// for nothing).
  double closableAfter = 3;
  std::function<void()> onShown;
  /// Rewarded adverts only: watched to the end.
  std::function<void()> onRewarded;
  std::function<void()> onClicked;
  /// Closed; true when it ran to its end.
  std::function<void(bool watched)> onClosed;
};

/// What the player sees of the advert that is up.
struct ShownAdvert {
  std::string kind, placement;
  double secondsLeft = 0;  // until the reward (rewarded) or the close button (others)
  bool closable = false;
};

/// Puts the advert up; false when another is already up.
bool ShowHouseAd(const HouseAdRequest& request);
std::optional<ShownAdvert> CurrentHouseAd();

/// The banner strip, canvas units high at the 1080 x 1920 reference.
constexpr float kBannerHeight = 150;
void ShowHouseBanner(bool bottom);
void HideHouseBanner();
struct BannerState {
  bool shown = false;
  bool bottom = true;
  float height = kBannerHeight;
};
BannerState CurrentHouseBanner();

/// The stand-ins' own random source (seeded from the run's seed; the game's draws stay as they
/// were) and a few helpers on it.
std::mt19937_64& StandInRandom();
bool Chance(double probability);

}  // namespace sdk
