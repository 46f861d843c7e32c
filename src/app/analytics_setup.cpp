#include "app/analytics_setup.h"

#include <filesystem>
#include <ostream>

#include "analytics/analytics_sdk_manager.h"
#include "analytics/remote_config_manager.h"
#include "app/host.h"
#include "framework/build_settings.h"
#include "scenes/preload_scene.h"
#include "sdk/analytics_recorder.h"
#include "sdk/analytics_settings.h"
#include "sdk/event_pipeline.h"
#include "sdk/event_queue.h"
#include "sdk/record_codec.h"

namespace tugbeat::app {

namespace {

// Remote values the game reads, and the queue as this run sees it. The count is kept on the
// main thread, so a run without a collector answers the same on every replay.
void AddAnalyticsState(nlohmann::json& s) {
  using Kestrune::Keys;
  using Kestrune::RemoteConfigManager;
  auto& pipeline = analytics::EventPipeline::Current();
  nlohmann::json a = {{"queued", pipeline.QueuedCount()}, {"dropped", pipeline.DroppedCount()}};
  if (Kestrune::AnalyticsSdkManager::IsExist())
    a["ready"] = Kestrune::AnalyticsSdkManager::Instance()->IsSdkReady();
  s["analytics"] = std::move(a);
  s["remote"] = {{Keys::ConfigAdCappingTime, RemoteConfigManager::interstitialCappingTime()},
                 {Keys::ConfigIntersStartLevel, RemoteConfigManager::interstitialStartLevel()},
                 {Keys::ConfigPopupRateUsLevel, RemoteConfigManager::levelRateGamePopUp()},
                 {Keys::EnableInterAds, RemoteConfigManager::enableInterAds()},
                 {Keys::EnablePopUpNewSong, RemoteConfigManager::enablePopUpNewSong()}};
}

std::string Pick(const std::string& flag, const char* settingsKey) {
  return flag.empty() ? Kestrune::BuildSettings::Get(settingsKey) : flag;
}

}  // namespace

void SetUpAnalytics(Host& host) {
  const Options& o = host.options();
  auto& settings = analytics::Settings();
  settings.collectorUrl = Pick(o.analyticsUrl, Kestrune::BuildSettings::kAnalyticsUrl);
  settings.configUrl = Pick(o.configUrl, Kestrune::BuildSettings::kConfigUrl);
  if (settings.configUrl.empty())
    settings.configUrl =
        "file://" + host.runtime().options().assetsDir + "/Configs/Remote Config.json";
  // With the consent flow on, nothing leaves the device before the player's answer.
  settings.holdUntilConsent = Scenes::NextPreloadSwitches().consentFlow;
  // The mirror is for tests; the shipped game must not allocate per event.
  analytics::AnalyticsRecorder::Current().SetKeeping(false);
  // Opened now rather than by the first event: that may come at a battle's end, and opening
  // the queue file there costs the frame several milliseconds.
  analytics::EventPipeline::Current();
  host.driver().AddStateProvider(AddAnalyticsState);
}

int ListQueuedEvents(const std::string& storageDir, std::ostream& out) {
  const std::string path = storageDir + "/" + analytics::ClientSettings().queueFile;
  if (!std::filesystem::exists(path)) {
    out << "no events queued (" << path << " does not exist)\n";
    return 0;
  }
  analytics::EventQueue queue(path);
  if (!queue.ok()) throw std::runtime_error("cannot read " + path + ": " + queue.error());
  int64_t shown = 0;
  for (int64_t after = 0;;) {
    auto batch = queue.PeekAfter(after, 1000);
    if (batch.empty()) break;
    for (auto& r : batch) {
      std::string line;
      if (!analytics::AppendWithId(line, r.id, r.body))
        line = "{\"id\":" + std::to_string(r.id) + ",\"damaged\":true}";
      out << line << "\n";
    }
    shown += static_cast<int64_t>(batch.size());
    after = batch.back().id;
  }
  out << shown << " events queued\n";
  return 0;
}

}  // namespace tugbeat::app
