#pragma once
// Feature switches and advert timings from remote configuration. Fetching arrives with the
// analytics SDK service; until then the switches hold their built-in initial values. The
// values are class-wide but live per run (one Runtime is one launch of the app).
#include <string>
#include <vector>

namespace Kestrune {

/// Remote-configuration key texts.
struct Keys {
  static constexpr const char* ConfigAdCappingTime = "ad_capping_time";
  static constexpr const char* ConfigIntersStartLevel = "inters_start_level";
  static constexpr const char* ConfigPopupRateUsLevel = "popup_rate_us_level";
  static constexpr const char* EnableInterAds = "zyntra2_enable_inter";
  static constexpr const char* EnablePopUpNewSong = "zyntra2_enable_new_song";
};

class RemoteConfigManager {
 public:
  /// Minimum game time in seconds between an interstitial's close and the next one (0).
  static int& interstitialCappingTime();
  /// Fetched and kept; no rule reads it (2).
  static int& interstitialStartLevel();
  /// Levels for the rating popup, from a comma-separated text; empty before a fetch.
  static std::vector<int>& levelRateGamePopUp();
  /// Interstitials allowed at the ads facade (true).
  static bool& enableInterAds();
  /// The hot-new-song popup may show (true).
  static bool& enablePopUpNewSong();
};

}  // namespace Kestrune
