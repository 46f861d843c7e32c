// The build's own settings: store and privacy links, the advert networks' keys and the names
// the measurement SDKs use for the mediation platform. The game reads them at run time
// ("Configs/Build Settings"); a file given with --settings overrides them key by key.
#include <nlohmann/json.hpp>

#include "jobs.h"

namespace cg {

void WriteBuildSettings(Output& out) {
  const nlohmann::ordered_json settings = {
      {"store_link", "market://details?id=com.tugbeat.game"},
      {"privacy_policy_link", "https://www.tugbeat.example/privacy"},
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
      {"ad_capping_time", 0},
      {"inters_start_level", 2},
      {"popup_rate_us_level", "5,10,15,20,25,30,35,40,45,50,55,60,65"},
      {"zyntra2_enable_inter", true},
      {"zyntra2_enable_new_song", true},
  };
  out.Asset("Configs/Remote Config.json", remote.dump(2) + "\n");
}

}  // namespace cg
