// The build's own settings: store and privacy links, the advert networks' keys and the names
// the measurement SDKs use for the mediation platform. The game reads them at run time
// ("Configs/Build Settings"); a file given with --settings overrides them key by key.
#include <nlohmann/json.hpp>

#include "jobs.h"

namespace cg {

namespace {
// The game's own privacy policy, opened from the packaged assets (the web build serves it).
constexpr const char* kPrivacyPolicy = R"(<!DOCTYPE html>
<html lang="en">
<head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
<title>Tugbeat privacy policy</title>
<style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 1em;line-height:1.5}</style>
</head>
<body>
<h1>Tugbeat privacy policy</h1>
<p>Tugbeat is a single-player game. This page says what it keeps and what it sends.</p>
<h2>On your device</h2>
<p>Your save (coins, songs, skins, scores), your options and your advert choice are kept in the
game's own storage folder on your device. Nothing there leaves the device by itself.</p>
<h2>Adverts</h2>
<p>Adverts keep the game free. On the first run the game asks whether advert partners may use
data from this device to pick adverts that suit you. Your answer is kept on the device; change
it any time in Options, under SOUND &amp; PRIVACY, with PRIVACY CHOICES.</p>
<h2>Play statistics</h2>
<p>The game counts events such as songs started, won and lost. They stay queued on the device
unless the build names a collector to send them to; they carry no name, address or contact
details.</p>
<h2>Removing your data</h2>
<p>Uninstalling the game, or deleting its storage folder, removes everything it kept.</p>
</body>
</html>
)";
}  // namespace

void WriteBuildSettings(Output& out) {
  const nlohmann::ordered_json settings = {
      {"store_link", "market://details?id=com.tugbeat.game"},
      // No scheme: a page among the packaged assets (written below).
      {"privacy_policy_link", "Docs/privacy-policy.html"},
      {"mediation_app_key", "7b31e95c4"},
      {"mediation_test_app_key", "a09c7e2d3"},
      {"mediation_platform", "Mediation"},
      {"attribution_mediation_name", "mediation"},
      {"ad_quality_mediation_name", "mediation"},
      {"app_open_app_id", "tugbeat-app-open"},
      {"app_open_unit_tier1", "aoa-unit-tier1"},
      {"app_open_unit_tier2", "aoa-unit-tier2"},
      {"app_open_unit_tier3", "aoa-unit-tier3"},
      {"app_open_test_unit", "aoa-unit-test"},
      // Empty: events stay on the device, and the packaged document below is the remote one.
      {"analytics_url", ""},
      {"config_url", ""},
  };
  out.Asset("Configs/Build Settings.json", settings.dump(2) + "\n");
  // The remote-configuration document of an offline build: the game's own defaults.
  const nlohmann::ordered_json remote = {
      // At most one interstitial a minute unless the remote document says otherwise.
      {"ad_capping_time", 60},
      {"inters_start_level", 2},
      {"popup_rate_us_level", "5,10,15,20,25,30,35,40,45,50,55,60,65"},
      {"zyntra2_enable_inter", true},
      {"zyntra2_enable_new_song", true},
  };
  out.Asset("Configs/Remote Config.json", remote.dump(2) + "\n");
  out.Asset("Docs/privacy-policy.html", kPrivacyPolicy);
}

}  // namespace cg
