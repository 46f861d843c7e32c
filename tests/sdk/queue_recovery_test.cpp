// The analytics queue file gone bad: a damaged one is kept aside and the queue starts anew; one
// that another process holds locked keeps the events in memory until it takes them, and what
// it never takes is reported at quit.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/analytics.h"
#include "sdk/analytics_settings.h"
#include "sdk/event_pipeline.h"
#include "sdk/event_queue.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;
using analytics::EventPipeline;

class QueueRecoveryTest : public tugbeat::test::EngineTest {
 protected:
  QueueRecoveryTest() { analytics::Settings().queueBusyMs = 20; }
  void Reopen() {
    Restart();
    analytics::Settings().queueBusyMs = 20;
  }
  std::string File() const { return storage_.path() + "/analytics-queue.db"; }
  void Log(int n) {
    for (int i = 0; i < n; ++i) analytics::LogEvent("e" + std::to_string(i), {{"n", i}});
  }
  int64_t RowsOnDisk() const { return analytics::EventQueue(File()).Count(); }
};

struct Damage {
  const char* name;
  void (*make)(const std::string& file);
};

TEST_F(QueueRecoveryTest, ADamagedFileIsKeptAsideAndTheQueueStartsAnew) {
  // A real queue of a few records, for the truncated case.
  Log(3);
  EventPipeline::Current().Flush();
  Reopen();
  std::string whole;
  {
    std::ifstream in(File(), std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(whole.size(), 4096u);
  static std::string head;
  head = whole.substr(0, 2000);
  const Damage cases[] = {
      {"garbage", [](const std::string& f) { std::ofstream(f) << std::string(3000, '\x5a'); }},
      {"truncated", [](const std::string& f) { std::ofstream(f, std::ios::binary) << head; }},
      {"a folder", [](const std::string& f) { fs::create_directories(f + "/inside"); }},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.name);
    runtime_.reset();
    fs::remove_all(storage_.path());
    fs::create_directories(storage_.path());
    c.make(File());
    tugbeat::test::LogCapture log;
    Reopen();
    Log(4);
    EventPipeline& pipeline = EventPipeline::Current();
    ASSERT_TRUE(pipeline.ok());
    pipeline.Flush();
    EXPECT_EQ(pipeline.QueuedCount(), 4);
    EXPECT_EQ(pipeline.DroppedCount(), 0);
    EXPECT_EQ(RowsOnDisk(), 4);
    const std::string aside = storage_.path() + "/analytics-queue.corrupt-1.db";
    EXPECT_TRUE(fs::exists(aside)) << "the damaged file is kept";
    EXPECT_TRUE(log.Contains("kept it as " + aside)) << "and the log says where";
  }
}

TEST_F(QueueRecoveryTest, ALockedFileKeepsTheEventsUntilItTakesThemAndReportsWhatItNeverTook) {
  Log(1);
  EventPipeline::Current().Flush();
  ASSERT_EQ(RowsOnDisk(), 1);
  // Another process's connection holding the write lock.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log(5);
  EventPipeline::Current().Flush();  // returns once the writer has found the lock
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  for (int i = 0; i < 300 && RowsOnDisk() < 6; ++i) usleep(10 * 1000);
  EXPECT_EQ(RowsOnDisk(), 6) << "the retry wrote what waited in memory";

  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Log(2);
  EventPipeline::Current().Flush();
  tugbeat::test::LogCapture log;
  runtime_.reset();  // quitting while the file is still locked
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(log.Contains("2 events could not be written to the queue before quitting"));
  EXPECT_EQ(RowsOnDisk(), 6);
}

}  // namespace
