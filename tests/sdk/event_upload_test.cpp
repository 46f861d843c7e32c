// The durable event queue and its upload, against a collector on 127.0.0.1.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/engine/prefs.h"
#include "sdk/analytics_settings.h"
#include "sdk/event_pipeline.h"
#include "sdk/event_queue.h"
#include "support/child_test.h"
#include "support/engine_fixture.h"
#include "support/local_collector.h"

namespace {

using analytics::EventPipeline;
using tugbeat::test::LocalCollector;
using Mode = LocalCollector::Mode;

class EventUploadTest : public tugbeat::test::EngineTest {
 protected:
  EventUploadTest() { Configure(collector.url()); }

  // Short time-outs and back-offs, so a failing collector costs the test little.
  void Configure(const std::string& url) {
    auto& s = analytics::Settings();
    s.collectorUrl = url;
    s.batchSize = 3;
    s.connectTimeoutMs = 300;
    s.requestTimeoutMs = 400;
    s.backoffBaseMs = 20;
    s.backoffCapMs = 80;
  }
  void Log(int n, int from = 0) {
    for (int i = from; i < from + n; ++i) analytics::LogEvent("e" + std::to_string(i), {{"n", i}});
  }
  static std::vector<std::string> Names(int n, int from = 0) {
    std::vector<std::string> out;
    for (int i = from; i < from + n; ++i) out.push_back("e" + std::to_string(i));
    return out;
  }
  int64_t RowsOnDisk() {
    EventPipeline::Current().Flush();
    return analytics::EventQueue(storage_.path() + "/analytics-queue.db").Count();
  }
  // The uploader's answers reach the main thread's count at a frame start.
  void SettleCount(int64_t expected) {
    for (int i = 0; i < 300 && EventPipeline::Current().QueuedCount() != expected; ++i) {
      Frames(1);
      usleep(2000);
    }
  }
  LocalCollector collector;
};

TEST_F(EventUploadTest, EventsArriveOnceInOrderAndLeaveTheQueue) {
  Log(7);
  ASSERT_TRUE(collector.WaitForEvents(7));
  EXPECT_EQ(collector.EventNames(), Names(7));
  const auto events = collector.Events();
  EXPECT_EQ(events[2]["params"]["n"], 2);
  EXPECT_EQ(events[2]["sdk"], "analytics");
  for (size_t i = 1; i < events.size(); ++i) EXPECT_LT(events[i - 1]["id"], events[i]["id"]);
  SettleCount(0);
  EXPECT_EQ(EventPipeline::Current().QueuedCount(), 0);
  EXPECT_EQ(RowsOnDisk(), 0);
  EXPECT_EQ(collector.acceptedBatches(), 3) << "batches of three";
}

struct Outage {
  const char* name;
  Mode mode;
};

class CollectorOutageTest : public EventUploadTest, public ::testing::WithParamInterface<Outage> {};

// Failures keep the batch on the device; once the collector is back everything arrives once.
TEST_P(CollectorOutageTest, TheBatchStaysUntilTheCollectorTakesIt) {
  collector.SetMode(GetParam().mode);
  Log(4);
  ASSERT_TRUE(collector.WaitForRequests(2, 5000)) << "retried after a back-off";
  EXPECT_TRUE(collector.Events().empty());
  EXPECT_EQ(RowsOnDisk(), 4);
  collector.SetMode(Mode::Accept);
  ASSERT_TRUE(collector.WaitForEvents(4));
  usleep(100 * 1000);  // nothing more comes
  EXPECT_EQ(collector.EventNames(), Names(4));
}

INSTANTIATE_TEST_SUITE_P(Modes, CollectorOutageTest,
                         ::testing::Values(Outage{"Answers500", Mode::Fail500},
                                           Outage{"Stalls", Mode::Stall},
                                           Outage{"ResetsTheConnection", Mode::Reset}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventUploadTest, AnOfflineRunKeepsItsEventsForTheNextRun) {
  Restart();
  Configure("");
  Log(5);
  attribution::SendEvent("show_rewarded_ads", {});
  EXPECT_EQ(EventPipeline::Current().QueuedCount(), 6);
  Restart();
  Configure("");
  EXPECT_EQ(EventPipeline::Current().QueuedCount(), 6) << "read back from the file";
  Restart();
  Configure(collector.url());
  Log(1, 5);
  ASSERT_TRUE(collector.WaitForEvents(7));
  auto names = Names(6);
  names.insert(names.begin() + 5, "show_rewarded_ads");
  EXPECT_EQ(collector.EventNames(), names);
  EXPECT_EQ(collector.Events()[5]["sdk"], "attribution");
}

TEST_F(EventUploadTest, NothingLeavesBeforeTheConsentAnswer) {
  Restart();
  Configure(collector.url());
  analytics::Settings().holdUntilConsent = true;
  Log(3);
  Frames(30);
  usleep(200 * 1000);
  EXPECT_EQ(collector.requests(), 0);
  eng::PlayerPrefs::SetInt("ACCEPT_CONSENT", 0);  // any answer releases them
  Frames(1);
  ASSERT_TRUE(collector.WaitForEvents(3));
  EXPECT_EQ(collector.EventNames(), Names(3));
}

TEST_F(EventUploadTest, AFullQueueDropsItsOldestAndCountsThem) {
  Restart();
  Configure("");
  analytics::Settings().maxQueued = 5;
  tugbeat::test::LogCapture logs;
  Log(8);
  EXPECT_EQ(EventPipeline::Current().QueuedCount(), 5);
  EXPECT_EQ(EventPipeline::Current().DroppedCount(), 3);
  EXPECT_TRUE(logs.Contains("Analytics queue full (5 records)"));
  EXPECT_EQ(RowsOnDisk(), 5);
  Restart();
  Configure(collector.url());
  EventPipeline::Current();
  ASSERT_TRUE(collector.WaitForEvents(5));
  EXPECT_EQ(collector.EventNames(), Names(5, 3));
}

// Rows that are no record (a damaged file) are left out of their batch and leave the queue;
// the records around them still arrive, and a text that is not UTF-8 still makes JSON.
TEST_F(EventUploadTest, DamagedRecordsAreLeftOutAndTheOthersArrive) {
  Restart();
  Configure("");
  Log(2);
  EventPipeline::Current().Flush();
  {
    analytics::EventQueue queue(storage_.path() + "/analytics-queue.db");
    const std::string_view damaged[] = {"",          "not json", "[1]",
                                        "{\"cut\":", " {} ",     std::string_view("{}\0junk", 7)};
    ASSERT_EQ(queue.Append(damaged, 0), 0);
  }
  Log(2, 2);
  analytics::LogEvent("e4", {{"s", "bad \xff byte"}});
  EventPipeline::Current().Flush();
  Restart();
  Configure(collector.url());
  tugbeat::test::LogCapture logs;
  EventPipeline::Current();
  ASSERT_TRUE(collector.WaitForEvents(6));
  EXPECT_EQ(collector.Events()[2].size(), 1u) << "the empty object arrives with its id";
  auto events = collector.Events();
  events.erase(events.begin() + 2);
  std::vector<std::string> names;
  for (const auto& e : events) names.push_back(e["name"]);
  EXPECT_EQ(names, Names(5));
  EXPECT_EQ(events[4]["params"]["s"], "bad \xef\xbf\xbd byte");
  SettleCount(0);
  EXPECT_EQ(RowsOnDisk(), 0);
  Frames(1);
  EXPECT_TRUE(logs.Contains("Analytics upload left out"));
}

// The run that AKillMidBatchLosesNothing kills, in a process of its own: it logs six events
// and waits, with the first batch held by the collector.
TEST_F(EventUploadTest, DISABLED_RunKilledMidBatch) {
  const char* storage = std::getenv("TUGBEAT_KILLED_RUN_STORAGE");
  const char* url = std::getenv("TUGBEAT_KILLED_RUN_COLLECTOR");
  if (!storage || !url) GTEST_SKIP() << "only as the child of AKillMidBatchLosesNothing";
  runtime_.reset();
  eng::RuntimeOptions o;
  o.storageDir = storage;
  runtime_ = std::make_unique<eng::Runtime>(o);
  Configure(url);
  // No retry before the kill: a retry left in the collector's socket would be answered
  // after the switch below and arrive twice (the ids let a real collector see that).
  analytics::Settings().requestTimeoutMs = 20000;
  Log(6);
  EventPipeline::Current().Flush();
  for (;;) pause();
}

// A run killed while a batch is on the wire loses nothing: the next run sends it all, once.
TEST_F(EventUploadTest, AKillMidBatchLosesNothing) {
  collector.SetMode(Mode::Stall);
  runtime_.reset();
  // The child's scratch folders go inside this test's, which outlives the kill.
  const std::string scratch = storage_.path() + "/child-tmp";
  std::filesystem::create_directories(scratch);
  const pid_t child =
      tugbeat::test::StartChildTest({"EventUploadTest.DISABLED_RunKilledMidBatch",
                                     {"TUGBEAT_KILLED_RUN_STORAGE=" + storage_.path(),
                                      "TUGBEAT_KILLED_RUN_COLLECTOR=" + collector.url()},
                                     scratch});
  ASSERT_GE(child, 0);
  // Generous: an instrumented child on a busy machine can take seconds to start sending.
  const bool sawBatch = collector.WaitForRequests(1, 30000);
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(sawBatch);
  collector.SetMode(Mode::Accept);
  runtime_ = std::make_unique<eng::Runtime>(Options());
  Configure(collector.url());
  EXPECT_EQ(EventPipeline::Current().QueuedCount(), 6);
  ASSERT_TRUE(collector.WaitForEvents(6));
  usleep(100 * 1000);
  EXPECT_EQ(collector.EventNames(), Names(6));
}

}  // namespace
