/*
 * Keeps the remotely tunable values in one per-run struct and decides which text from the SDK may
 * replace them. Built-in defaults and CheckValue are handed to the SDK first; FetchData then
 * starts a fetch, FetchComplete activates a successful one, and SetupRemoteConfigs copies the
 * values in force into the struct that the static accessors expose. The same CheckValue judges a
 * value in the SDK and again at that copy. The fetch callbacks belong to a manager object, while
 * the values are reached without one.
 */
#include "analytics/remote_config_manager.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/run_state.h"
#include "platform/engine/log.h"

namespace Kestrune {

namespace {

// Built-in initial values; a successful fetch replaces them for the rest of the run.
struct RemoteValues : eng::RuntimeService {
  // These starting numbers repeat the kDefault constants below and have to change together with
  // them. The level list starts empty although the SDK default names levels, because only
  // SetupRemoteConfigs fills it.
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
  // from_chars stops at the first character it can't use, so the end test is what refuses "12x" or
  // "12 ". A minus sign is accepted, a leading plus is not. On failure `out` may already have been
  // written, so use it only after true.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A whole number from 0 to the largest int; a number written with a fraction of zero ("30.0")
// counts, as the SDK's conversion would read it the same.
bool ParseCount(const std::string& text, int& out) {
  // Read as 64 bits so that 3000000000 parses and is then refused by the range test below.
  int64_t whole = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (ec != std::errc() || end != text.data() + text.size()) {
    double d = 0;
    auto [dend, dec] = std::from_chars(text.data(), text.data() + text.size(), d);
    // "30.0" stops the integer parse at the point, reads here as 30 and passes; "30.5" differs
    // from its floor and fails. The upper bound is tested before the cast, which would be
    // undefined for a double too large for the integer.
    if (text.empty() || dec != std::errc() || dend != text.data() + text.size() ||
        d != std::floor(d) || d < 0 || d > std::numeric_limits<int>::max())
      return false;
    whole = static_cast<int64_t>(d);
  }
  if (whole < 0 || whole > std::numeric_limits<int>::max()) return false;
  // Written only on success: SetupRemoteConfigs puts its fallback in `out` beforehand and relies
  // on it staying there.
  out = static_cast<int>(whole);
  return true;
}

// The SDK's boolean words; anything else would read as false without a word.
bool IsBooleanWord(const std::string& text) {
  std::string t = text;
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF. Case is ignored ("TRUE" matches), but surrounding spaces are not.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"true", "1", "yes", "on", "y", "t", "false", "0", "no", "off", "n", "f"})
    if (t == word) return true;
  return false;
}

// Used both as the SDK's defaults and as the fallback when a value in force fails its check, so
// both routes end at the same number.
constexpr int kDefaultCappingTime = 0;
constexpr int kDefaultStartLevel = 2;
constexpr bool kDefaultSwitch = true;

}  // namespace

int& RemoteConfigManager::interstitialCappingTime() { return Values().interstitialCappingTime; }
int& RemoteConfigManager::interstitialStartLevel() { return Values().interstitialStartLevel; }
std::vector<int>& RemoteConfigManager::levelRateGamePopUp() { return Values().levelRateGamePopUp; }
bool& RemoteConfigManager::enableInterAds() { return Values().enableInterAds; }
bool& RemoteConfigManager::enablePopUpNewSong() { return Values().enablePopUpNewSong; }

void RemoteConfigManager::SetupDefaultConfigs() {
  const analytics::remote::Defaults defaults = {
      {Keys::ConfigAdCappingTime, int64_t{kDefaultCappingTime}},
      {Keys::ConfigIntersStartLevel, int64_t{kDefaultStartLevel}},
      {Keys::ConfigPopupRateUsLevel, std::string("5,10,15,20,25,30,35,40,45,50,55,60,65")},
      {Keys::EnableInterAds, kDefaultSwitch},
      {Keys::EnablePopUpNewSong, kDefaultSwitch},
  };
  SetupDefaultConfigs(&defaults);
  analytics::remote::SetValueCheck(&RemoteConfigManager::CheckValue);
}

std::string RemoteConfigManager::CheckValue(std::string_view key,
                                            const analytics::remote::ConfigValue& value) {
  // Needed only as a target for ParseCount; the check keeps the verdict and drops the number. The
  // returned text ends up in the warning that SetupRemoteConfigs logs.
  int count = 0;
  if (key == Keys::ConfigAdCappingTime || key == Keys::ConfigIntersStartLevel)
    return ParseCount(value.text, count) ? "" : "expected a whole number from 0 to 2147483647";
  if (key == Keys::EnableInterAds || key == Keys::EnablePopUpNewSong)
    return IsBooleanWord(value.text) ? "" : "expected true or false";
  // The rating levels keep their own rule: the pieces up to the first that is not a whole
  // number are read (SetupRemoteConfigs).
  return "";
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
  // One slot for all fetches: a second call before the first completes replaces the callback for
  // both.
  mFetchSuccessCallback = std::move(fetchSuccessCallback);
  try {
    // The lambda holds a bare `this`, so it also carries a weak reference to alive_, which dies
    // with the manager, and tests it before touching any member.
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

  // The task status above only chooses a log line. Which callback runs is decided by the SDK's own
  // record of the last fetch.
  const analytics::remote::ConfigInfo info = analytics::remote::Info();
  switch (info.lastFetchStatus) {
    case analytics::remote::LastFetchStatus::Success:
      // The inner lambda captures nothing, as SetupRemoteConfigs is static, so it needs no alive
      // test. The success callback below doesn't wait for this activation and must not count on
      // the new values being in place.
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
  // Reached for a pending fetch as well as a failed one; only the success case returns before it.
  if (onFetchFailed) onFetchFailed();
}

void RemoteConfigManager::SetupRemoteConfigs() {
  RemoteValues& v = Values();
  // The values in force may come from a cache an older build kept: each is checked again here,
  // and a wrong one keeps its default.
  const auto good = [](const char* key) {
    // Logs and refuses a bad value, leaving the choice of fallback to the two helpers below.
    const analytics::remote::ConfigValue value = GetValues(key);
    const std::string why = CheckValue(key, value);
    if (!why.empty())
      eng::Debug::LogWarning(std::string(key) + ": '" + value.text + "' ignored (" + why + ")");
    return why.empty();
  };
  const auto count = [&](const char* key, int fallback) {
    int out = fallback;
    if (good(key)) ParseCount(GetValues(key).text, out);
    return out;
  };
  const auto flag = [&](const char* key, bool fallback) {
    // The word check comes first because BooleanValue would turn an unknown word into false
    // instead of the default.
    return good(key) ? GetValues(key).BooleanValue() : fallback;
  };
  v.interstitialCappingTime = count(Keys::ConfigAdCappingTime, kDefaultCappingTime);
  v.interstitialStartLevel = count(Keys::ConfigIntersStartLevel, kDefaultStartLevel);
  v.enableInterAds = flag(Keys::EnableInterAds, kDefaultSwitch);
  v.enablePopUpNewSong = flag(Keys::EnablePopUpNewSong, kDefaultSwitch);
  // Unlike the values above, the list has no fallback: when the first piece is wrong it stays
  // empty.
  v.levelRateGamePopUp.clear();
  const std::string text = GetValues(Keys::ConfigPopupRateUsLevel).StringValue();
  // A piece that is not a whole number ends the list there; the pieces before it stay.
  size_t start = 0;
  // With "5,10,x,20" the loop stores 5 and 10, then warns about "x" and returns, so 20 is never
  // read. An empty text or a trailing comma yields an empty piece, which also ends the list with a
  // warning.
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
