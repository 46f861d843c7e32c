#include "analytics/remote_config_manager.h"

#include "framework/run_state.h"

namespace Kestrune {

namespace {

// Built-in initial values; a successful fetch replaces them for the rest of the run.
struct RemoteValues : eng::RuntimeService {
  int interstitialCappingTime = 0;
  int interstitialStartLevel = 2;
  std::vector<int> levelRateGamePopUp;
  bool enableInterAds = true;
  bool enablePopUpNewSong = true;
};

RemoteValues& Values() { return detail::RunState<RemoteValues>(); }

}  // namespace

int& RemoteConfigManager::interstitialCappingTime() { return Values().interstitialCappingTime; }
int& RemoteConfigManager::interstitialStartLevel() { return Values().interstitialStartLevel; }
std::vector<int>& RemoteConfigManager::levelRateGamePopUp() { return Values().levelRateGamePopUp; }
bool& RemoteConfigManager::enableInterAds() { return Values().enableInterAds; }
bool& RemoteConfigManager::enablePopUpNewSong() { return Values().enablePopUpNewSong; }

}  // namespace Kestrune
