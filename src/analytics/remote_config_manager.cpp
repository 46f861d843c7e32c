#include "analytics/remote_config_manager.h"

#include <charconv>

#include "framework/run_state.h"
#include "platform/engine/log.h"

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

// Decimal integer with nothing around it (an empty piece or a stray space does not parse).
bool ParseInt(std::string_view text, int& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int& RemoteConfigManager::interstitialCappingTime() { return Values().interstitialCappingTime; }
int& RemoteConfigManager::interstitialStartLevel() { return Values().interstitialStartLevel; }
std::vector<int>& RemoteConfigManager::levelRateGamePopUp() { return Values().levelRateGamePopUp; }
bool& RemoteConfigManager::enableInterAds() { return Values().enableInterAds; }
bool& RemoteConfigManager::enablePopUpNewSong() { return Values().enablePopUpNewSong; }

void RemoteConfigManager::SetupDefaultConfigs() {
  const analytics::remote::Defaults defaults = {
      {Keys::ConfigAdCappingTime, int64_t{0}},
      {Keys::ConfigIntersStartLevel, int64_t{2}},
      {Keys::ConfigPopupRateUsLevel, std::string("5,10,15,20,25,30,35,40,45,50,55,60,65")},
      {Keys::EnableInterAds, true},
      {Keys::EnablePopUpNewSong, true},
  };
  SetupDefaultConfigs(&defaults);
}

void RemoteConfigManager::SetupDefaultConfigs(const analytics::remote::Defaults* defaults) {
  if (!defaults) return;
  try {
    analytics::remote::SetDefaults(*defaults);
    analytics::remote::SetSettings(analytics::remote::GetSettings());
  } catch (...) {
  }
}

void RemoteConfigManager::FetchData(std::function<void()> fetchSuccessCallback) {
  mFetchSuccessCallback = std::move(fetchSuccessCallback);
  try {
    std::weak_ptr<int> alive = alive_;
    analytics::remote::FetchAsync(0, [this, alive](analytics::remote::TaskStatus task) {
      if (!alive.expired()) FetchComplete(task);
    });
  } catch (...) {
  }
}

void RemoteConfigManager::FetchComplete(analytics::remote::TaskStatus task) {
  using analytics::remote::TaskStatus;
  if (task == TaskStatus::Canceled)
    eng::Debug::Log("Fetch canceled.");
  else if (task == TaskStatus::Faulted)
    eng::Debug::Log("Fetch encountered an error.");
  else
    eng::Debug::Log("Fetch completed successfully!");

  const analytics::remote::ConfigInfo info = analytics::remote::Info();
  switch (info.lastFetchStatus) {
    case analytics::remote::LastFetchStatus::Success:
      analytics::remote::FetchAndActivateAsync([](TaskStatus activated) {
        if (activated == TaskStatus::Completed) SetupRemoteConfigs();
      });
      eng::Debug::Log("Remote data loaded and ready (last fetch time " +
                      std::to_string(info.fetchTimeMs) + ")");
      if (mFetchSuccessCallback) mFetchSuccessCallback();
      return;
    case analytics::remote::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == analytics::remote::FetchFailureReason::Throttled)
        eng::Debug::Log("Fetch throttled until " + std::to_string(info.throttledEndTimeMs));
      else if (info.lastFetchFailureReason == analytics::remote::FetchFailureReason::Error)
        eng::Debug::Log("Fetch failed for unknown reason");
      break;
    case analytics::remote::LastFetchStatus::Pending:
      eng::Debug::Log("Latest Fetch call still pending.");
      break;
  }
  if (onFetchFailed) onFetchFailed();
}

void RemoteConfigManager::SetupRemoteConfigs() {
  RemoteValues& v = Values();
  v.interstitialCappingTime = static_cast<int>(GetValues(Keys::ConfigAdCappingTime).LongValue());
  v.interstitialStartLevel = static_cast<int>(GetValues(Keys::ConfigIntersStartLevel).LongValue());
  v.enableInterAds = GetValues(Keys::EnableInterAds).BooleanValue();
  v.enablePopUpNewSong = GetValues(Keys::EnablePopUpNewSong).BooleanValue();
  v.levelRateGamePopUp.clear();
  const std::string text = GetValues(Keys::ConfigPopupRateUsLevel).StringValue();
  // A piece that is not a whole number ends the list there; the pieces before it stay.
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string_view piece = std::string_view(text).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    int level = 0;
    if (!ParseInt(piece, level)) {
      eng::Debug::LogWarning("popup_rate_us_level: '" + std::string(piece) +
                             "' is not a whole number");
      return;
    }
    v.levelRateGamePopUp.push_back(level);
    if (comma == std::string::npos) return;
    start = comma + 1;
  }
}

analytics::remote::ConfigValue RemoteConfigManager::GetValues(std::string_view key) {
  return analytics::remote::GetValue(key);
}

}  // namespace Kestrune
