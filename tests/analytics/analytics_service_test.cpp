// The analytics, attribution and remote-configuration services as the start-up sequence and
// the adverts use them, over the real SDK clients with a configuration document on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "analytics/analytics_manager.h"
#include "analytics/analytics_sdk_manager.h"
#include "analytics/attribution_manager.h"
#include "framework/application_start.h"
#include "framework/game_messages.h"
#include "framework/game_utils.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "platform/wall_clock.h"
#include "sdk/analytics_recorder.h"
#include "sdk/analytics_settings.h"
#include "support/engine_fixture.h"
#include "support/local_collector.h"

namespace {

using Kestrune::AnalyticsManager;
using Kestrune::AnalyticsSdkManager;
using Kestrune::RemoteConfigManager;
using tugbeat::test::LogCapture;

// The values differ from the built-in ones (capping 30 against 0, start level 4 against 2,
// interstitials off against on), so a check can tell a served or cached value from a default. One
// switch is a JSON boolean and the other the text "false"; both must read as off.
constexpr const char* kGoodConfig =
    R"({"ad_capping_time":30,"inters_start_level":4,"popup_rate_us_level":"3,6,9",)"
    R"("zyntra2_enable_inter":false,"zyntra2_enable_new_song":"false"})";

// Runs the services against a configuration file in the fixture's storage. A test serves a
// document, starts the SDK and then steps frames, because the answers arrive over later frames and
// not inside Initialize.
class AnalyticsServiceTest : public tugbeat::test::EngineTest {
 protected:
  AnalyticsServiceTest() { Configure(); }

  // What the executable does before the first scene, for this run.
  void Configure() {
    analytics::Settings().configUrl = "file://" + configPath();
    Kestrune::ApplicationStart::Install();
    eng::SceneManager::RegisterScene("AnalyticsTest", [] {});
    eng::SceneManager::LoadScene("AnalyticsTest");
    Frames(1);
  }
  std::string configPath() const { return storage_.path() + "/served-config.json"; }
  // The temporary stream closes at the end of the statement, so the whole text is on disk before a
  // later StartSdk can fetch it.
  void Serve(const std::string& text) { std::ofstream(configPath(), std::ios::trunc) << text; }

  AnalyticsSdkManager* StartSdk(bool withRemoteConfig = true) {
    auto* sdk = AnalyticsSdkManager::Instance();
    // Has to be set before Initialize, which starts the sequence that depends on it.
    sdk->enableRemoteConfig = withRemoteConfig;
    sdk->Initialize();
    return sdk;
  }
  // Begins another run in which the document cached by the earlier one is still available.
  // Configure points the URL at the file again, so a test using another URL must set it after this
  // call.
  void RestartRun() {
    Restart();
    Configure();
  }
  const analytics::AnalyticsRecorder& sent() { return analytics::AnalyticsRecorder::Current(); }
  LogCapture logs;
};

TEST_F(AnalyticsServiceTest, WithoutRemoteConfigTheSdkIsReadyOnceTheDependencyCheckAnswers) {
  auto* sdk = StartSdk(false);
  EXPECT_FALSE(sdk->IsSdkReady()) << "the dependency check answers asynchronously";
  AnalyticsManager::LogEventClickBannerAds();
  Frames(1);
  EXPECT_TRUE(sdk->isLoaded);
  EXPECT_TRUE(sdk->IsSdkReady());
  EXPECT_TRUE(logs.Contains("Initialize Kestrune.AnalyticsSdkManager"));
  AnalyticsManager::LogEventClickBannerAds();
  // One event was logged on each side of readiness. A count of one shows that the early event was
  // dropped, not queued and sent later.
  ASSERT_EQ(sent().EventsNamed("ad_click_banner").size(), 1u)
      << "the event before readiness is lost";
  EXPECT_EQ(sent().userProperties().at("days_playing"), "1");
}

TEST_F(AnalyticsServiceTest, AFetchedDocumentIsAppliedAndRaisedAsAMessage) {
  Serve(kGoodConfig);
  int raised = 0;
  // Registered before the SDK starts, so the message cannot be raised unheard.
  Kestrune::GameUtils::AddHandler<Kestrune::GameMessages::RemoteConfigMessage>(
      this, [&](Kestrune::GameMessages::RemoteConfigMessage& m) {
        EXPECT_EQ(m.RemoteConfigMessageAction,
                  Kestrune::GameMessages::RemoteConfigAction::Initialized);
        ++raised;
      });
  auto* sdk = StartSdk();
  // A single frame answers the dependency check but not the fetch. The next checks look at that
  // state in between, loaded but not ready, which more frames would step over.
  Frames(1);
  EXPECT_TRUE(sdk->isLoaded);
  EXPECT_FALSE(sdk->IsSdkReady()) << "waits for the fetch";
  EXPECT_TRUE(sent().userProperties().empty()) << "days_playing waits for readiness";
  EXPECT_EQ(eng::PlayerPrefs::GetInt("days_played"), 1) << "but the counter advances";
  Frames(3);
  EXPECT_TRUE(sdk->IsRemoteConfigReady());
  EXPECT_TRUE(sdk->IsSdkReady());
  EXPECT_EQ(sent().userProperties().at("days_playing"), "1") << "sent once the answer is in";
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(logs.Contains("Fetch Success"));
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 30);
  EXPECT_EQ(RemoteConfigManager::interstitialStartLevel(), 4);
  EXPECT_FALSE(RemoteConfigManager::enableInterAds());
  EXPECT_FALSE(RemoteConfigManager::enablePopUpNewSong());
  EXPECT_EQ(RemoteConfigManager::levelRateGamePopUp(), (std::vector<int>{3, 6, 9}));
  // Reads the same key without the typed accessor, to show that both give the fetched value.
  EXPECT_EQ(AnalyticsSdkManager::GetConfigValue("ad_capping_time").LongValue(), 30);
}

// One way for a fetch to fail, with the fragment that exactly one log line must contain.
struct BadDocument {
  const char* name;
  const char* text;  // null: no document at all
  const char* logged;
};

class RemoteFallbackTest : public AnalyticsServiceTest,
                           public ::testing::WithParamInterface<BadDocument> {};

// A failed fetch leaves the last good document in force (from the cache of an earlier run)
// and still lets the service become ready, so the start-up goes on.
TEST_P(RemoteFallbackTest, TheLastGoodValuesStayAndTheServiceGoesOn) {
  // The first run exists only to fill the cache with the good document.
  Serve(kGoodConfig);
  StartSdk();
  Frames(4);
  // Fatal on failure, because without a cached 30 the second run would prove nothing about the
  // fallback.
  ASSERT_EQ(RemoteConfigManager::interstitialCappingTime(), 30);

  RestartRun();
  if (GetParam().text)
    Serve(GetParam().text);
  else
    std::remove(configPath().c_str());
  // Drops the lines of the first run, so that the count below covers the failed fetch alone.
  logs.Clear();
  auto* sdk = StartSdk();
  Frames(4);
  // The two flags part here: the remote configuration counts as ready only after a successful
  // fetch, the SDK as soon as the fetch has ended either way.
  EXPECT_FALSE(sdk->IsRemoteConfigReady());
  EXPECT_TRUE(sdk->IsSdkReady()) << "the start-up must not wait for ever";
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 30) << "cached values are used";
  EXPECT_FALSE(RemoteConfigManager::enableInterAds());
  int mentions = 0;
  // Adds one for each line holding the fragment, so a failure that is never logged (0) and one
  // that is logged twice (2) both fail the test.
  for (const auto& line : logs.lines())
    mentions += line.find(GetParam().logged) != std::string::npos;
  EXPECT_EQ(mentions, 1) << "one clear line";
}

// The cases fail at successive stages: text that breaks off after a comma does not parse, a list
// parses but is no object, an object holds a value that is itself an object, and a null text
// removes the file so there is nothing to read.
INSTANTIATE_TEST_SUITE_P(
    Documents, RemoteFallbackTest,
    ::testing::Values(BadDocument{"NotJson", "{\"ad_capping_time\": 5,", "rejected: not JSON"},
                      BadDocument{"NotAnObject", "[1,2]", "rejected: not a JSON object"},
                      BadDocument{"NestedValue", R"({"ad_capping_time":{"v":5}})",
                                  "is not a text, number or boolean"},
                      BadDocument{"Absent", nullptr, "not fetched from file://"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last three fields are what the second run must show: values from its own document where they
// are valid, otherwise built-in defaults, not the cached ones.
struct WrongValue {
  const char* name;
  const char* text;    // a document over the good one, with one value of the wrong type or range
  const char* logged;  // the key and the value, as the log names them
  int cappingTime, startLevel;
  bool interAds;
};

class RemoteWrongValueTest : public AnalyticsServiceTest,
                             public ::testing::WithParamInterface<WrongValue> {};

// A wrong value keeps its default and is named in the log; the rest of its document is in
// force, but the document is not cached: the next run without a fetch has the last good one.
TEST_P(RemoteWrongValueTest, KeepsTheDefaultIsLoggedAndIsNotCachedAsGood) {
  const WrongValue& c = GetParam();
  Serve(kGoodConfig);
  StartSdk();
  Frames(4);
  ASSERT_EQ(RemoteConfigManager::interstitialCappingTime(), 30);

  RestartRun();
  Serve(c.text);
  logs.Clear();
  auto* sdk = StartSdk();
  Frames(4);
  // Unlike a document rejected as a whole, one with a single wrong value still counts as fetched.
  EXPECT_TRUE(sdk->IsRemoteConfigReady()) << "the good values of the document are in force";
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), c.cappingTime);
  EXPECT_EQ(RemoteConfigManager::interstitialStartLevel(), c.startLevel);
  EXPECT_EQ(RemoteConfigManager::enableInterAds(), c.interAds);
  EXPECT_TRUE(logs.Contains(c.logged)) << c.logged;

  RestartRun();
  // With the file gone the values can come only from the cache. Had the second document been
  // cached, the HugeNegativeLevel case would give 9 and 2 here instead of 30 and 4.
  std::remove(configPath().c_str());
  StartSdk();
  Frames(4);
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 30) << "the last good document";
  EXPECT_EQ(RemoteConfigManager::interstitialStartLevel(), 4);
}

// In HugeNegativeLevel the capping time 9 comes from the document, the level falls back to the
// default 2, and interstitials are on by default although the cached document turned them off. So
// a fetched document replaces the cached one and is not merged over it. NegativeCapping shows that
// a number which fits an int is still refused when it is out of range.
INSTANTIATE_TEST_SUITE_P(
    Documents, RemoteWrongValueTest,
    ::testing::Values(
        WrongValue{"HugeNegativeLevel",
                   R"({"inters_start_level":-99999999999,"ad_capping_time":9})",
                   "\"inters_start_level\" = '-99999999999' ignored", 9, 2, true},
        WrongValue{"WordForALevel", R"({"inters_start_level":"abc"})",
                   "\"inters_start_level\" = 'abc' ignored", 0, 2, true},
        WrongValue{"WordForASwitch", R"({"zyntra2_enable_inter":"maybe","inters_start_level":7})",
                   "\"zyntra2_enable_inter\" = 'maybe' ignored", 0, 7, true},
        WrongValue{"HugeCapping", R"({"ad_capping_time":1e308,"inters_start_level":5})",
                   "\"ad_capping_time\" = '1e+308' ignored", 0, 5, true},
        WrongValue{"NegativeCapping", R"({"ad_capping_time":-30,"zyntra2_enable_inter":false})",
                   "\"ad_capping_time\" = '-30' ignored", 0, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Over HTTP the fetch runs on a worker thread; frames go on while it is out.
TEST_F(AnalyticsServiceTest, OverHttpAGoodDocumentIsAppliedAndASlowOneFallsBackToTheCache) {
  tugbeat::test::LocalCollector server;
  server.ServeConfig(kGoodConfig);
  analytics::Settings().configUrl = server.configUrl();
  auto* sdk = StartSdk();
  // The limit of 500 rounds turns an answer that never comes into a failed assertion instead of a
  // hang.
  for (int i = 0; i < 500 && !sdk->IsRemoteConfigReady(); ++i) {
    Frames(1);
    // Frames alone could run through before the worker thread gets its answer, so each round also
    // gives it 2 ms of real time.
    usleep(2000);
  }
  ASSERT_TRUE(sdk->IsRemoteConfigReady());
  Frames(2);
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 30);

  RestartRun();
  // The value 99 differs from the cached 30, so the check below would reveal a late document being
  // applied after all.
  server.ServeConfig(R"({"ad_capping_time":99})", 200, 600);
  // RestartRun has set the file URL again, so the server's URL must be put back before the start.
  analytics::Settings().configUrl = server.configUrl();
  analytics::Settings().configTimeoutMs = 150;
  logs.Clear();
  sdk = StartSdk();
  int frames = 0;
  // Counts the frames until the timeout lets the SDK become ready. At 2 ms or more per round, 150
  // ms leaves room for up to about 75 frames, while a fetch that blocked the frame would end after
  // a handful.
  for (; frames < 1000 && !sdk->IsSdkReady(); ++frames) {
    Frames(1);
    usleep(2000);
  }
  EXPECT_TRUE(sdk->IsSdkReady());
  EXPECT_FALSE(sdk->IsRemoteConfigReady());
  EXPECT_GT(frames, 10) << "the frames went on while the fetch waited";
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 30) << "the last good document";
  EXPECT_TRUE(logs.Contains("Remote configuration not fetched from http://127.0.0.1"));
}

TEST_F(AnalyticsServiceTest, WithoutACacheAFailedFetchLeavesTheBuiltInValues) {
  // No good document has been served before, so there is no cache as in RemoteFallbackTest. The
  // same kind of failure now ends in the defaults, such as capping time 0 and interstitials on.
  Serve("oops");
  auto* sdk = StartSdk();
  Frames(4);
  EXPECT_TRUE(sdk->IsSdkReady());
  EXPECT_EQ(sent().userProperties().at("days_playing"), "1") << "sent with the fallback";
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 0);
  EXPECT_EQ(RemoteConfigManager::levelRateGamePopUp(),
            (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65}))
      << "the registered defaults are in force";
  EXPECT_TRUE(RemoteConfigManager::enableInterAds());
}

TEST_F(AnalyticsServiceTest, AnUnavailableSdkNeverBecomesReadyAndSendsNothing) {
  // Must be in place before StartSdk, since the dependency check reports this status.
  analytics::Settings().dependencyStatus = analytics::DependencyStatus::UnavailableMissing;
  auto* sdk = StartSdk(false);
  Frames(3);
  // Tells a check that answered "unavailable" apart from one that has not answered yet; isLoaded
  // is false in both cases.
  EXPECT_TRUE(sdk->IsDependencyChecked());
  EXPECT_FALSE(sdk->isLoaded);
  EXPECT_FALSE(sdk->IsSdkReady());
  EXPECT_TRUE(logs.Contains("UnavailableMissing"));
  AnalyticsManager::LogEventShowInterstitial(true, "restart");
  AnalyticsManager::LogEventImpdauInterPassed();
  EXPECT_TRUE(sent().events().empty());
  EXPECT_EQ(eng::PlayerPrefs::GetInt("impdau_inter_passed"), 1) << "counters count regardless";
  EXPECT_EQ(sent().attributionEvents().size(), 2u) << "attribution does not wait for analytics";
  // Entry 1 belongs to the second call, and its parameter carries the counter which that call has
  // just raised from 0 to 1.
  EXPECT_EQ(sent().attributionEvents()[1].Param("ImpdauPassed"), "1");
}

struct RateLevels {
  const char* name;
  const char* text;
  std::vector<int> levels;
};

class RateLevelParseTest : public AnalyticsServiceTest,
                           public ::testing::WithParamInterface<RateLevels> {};

TEST_P(RateLevelParseTest, PiecesUpToTheFirstNonNumberAreKept) {
  // Built through the JSON library so that each text is quoted properly, whatever it contains.
  Serve(nlohmann::json{{"popup_rate_us_level", GetParam().text}, {"ad_capping_time", 7}}.dump());
  StartSdk();
  Frames(4);
  EXPECT_EQ(RemoteConfigManager::levelRateGamePopUp(), GetParam().levels);
  EXPECT_EQ(RemoteConfigManager::interstitialCappingTime(), 7)
      << "fields before the list keep their values";
}

// In "4,x,8" reading stops at x, so the 8 is lost although it is a number. A trailing comma only
// adds an empty piece, which ends the list without harming 4 and 8. In " 4,8" the space already
// spoils the first piece, so nothing is kept. An empty text gives an empty list, not the default
// levels.
INSTANTIATE_TEST_SUITE_P(Texts, RateLevelParseTest,
                         ::testing::Values(RateLevels{"Plain", "5,10,15", {5, 10, 15}},
                                           RateLevels{"Empty", "", {}},
                                           RateLevels{"StopsAtAWord", "4,x,8", {4}},
                                           RateLevels{"TrailingComma", "4,8,", {4, 8}},
                                           RateLevels{"Spaced", " 4,8", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsServiceTest, DaysPlayedCountsEachDayOfTheYearOnce) {
  struct Start {
    const char* now;
    int days;
  };
  // Same day twice; the next day; a year later on that same day of the year (not counted).
  const Start starts[] = {{"2026-03-01T09:00", 1},
                          {"2026-03-01T22:00", 1},
                          {"2026-03-02T08:00", 2},
                          {"2027-03-02T08:00", 2}};
  // The rows share one run and its stored counters, so each builds on the one before and their
  // order matters. Only the day of the year is compared: 2 March is the 61st day in both 2026 and
  // 2027, so the last row leaves the count at 2.
  for (const Start& s : starts) {
    SCOPED_TRACE(s.now);
    wallclock::StartAt(*wallclock::ParseIso8601(s.now));
    AnalyticsManager::SetUserPropertyDayPlaying();
    EXPECT_EQ(eng::PlayerPrefs::GetInt("days_played"), s.days);
    // The fallback of -1 is no day of the year, so a key that was never stored cannot pass as a
    // match.
    EXPECT_EQ(eng::PlayerPrefs::GetInt("latest_day", -1), wallclock::DayOfYear());
  }
}

TEST_F(AnalyticsServiceTest, TheAttributionServiceStartsAndHearsItsConversionData) {
  auto* attribution = Kestrune::AttributionManager::Instance();
  attribution->isDebug = true;
  attribution->Initialize();
  // Set by Initialize itself, with no frame in between; the conversion data is looked for only
  // after the next frame.
  EXPECT_TRUE(attribution->initialized);
  EXPECT_TRUE(logs.Contains("Initialize Kestrune.AttributionManager"));
  Frames(1);
  EXPECT_TRUE(logs.Contains("didReceiveConversionData"));
}

}  // namespace
