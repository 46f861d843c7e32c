// The desktop's background save writes: whole files, in order, the last one waited for.
#include "content/save/save_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "content/content_fixture.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using Core::FileHelper;

TEST(SaveWriterTest, BackgroundWritesLandInOrderAndFlushWaitsForTheLast) {
  TempDir dir;
  const FileHelper::ReplaceTarget target(dir.path() + "/game-save.json");
  std::mutex mutex;
  std::vector<int> landed;
  bool offMainThread = true;
  const auto mainThread = std::this_thread::get_id();
  FileHelper::ReplaceHooks hooks;
  // A slow disk: later writes arrive while earlier ones are still being flushed.
  hooks.beforeRename = [&](const std::string& temp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    std::lock_guard lock(mutex);
    landed.push_back(std::stoi(ReadText(temp)));
    offMainThread = offMainThread && std::this_thread::get_id() != mainThread;
  };
  Core::SaveWriter writer;
  writer.SetBackground(true);
  for (int i = 1; i <= 6; ++i) writer.Write(std::to_string(i), target, hooks);
  writer.Flush();
  EXPECT_EQ(ReadText(target.path), "6");
  std::lock_guard lock(mutex);
  ASSERT_FALSE(landed.empty());
  EXPECT_TRUE(std::is_sorted(landed.begin(), landed.end()))
      << "an older save never follows a newer one";
  EXPECT_EQ(landed.back(), 6);
  EXPECT_TRUE(offMainThread);
  EXPECT_FALSE(writer.TakeError());
}

TEST(SaveWriterTest, AFailedBackgroundWriteIsReportedOnceAndKeepsTheOldFile) {
  TempDir dir;
  const FileHelper::ReplaceTarget target(dir.path() + "/game-save.json");
  FileHelper::ReplaceHooks ok, full;
  full.beforeRename = [](const std::string&) { throw std::runtime_error("disk full"); };
  Core::SaveWriter writer;
  writer.SetBackground(true);
  writer.Write("old", target, ok);
  writer.Flush();  // else the newer bytes would replace the older ones still waiting
  writer.Write("new", target, full);
  writer.Flush();
  EXPECT_EQ(ReadText(target.path), "old");
  auto error = writer.TakeError();
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("disk full"), std::string::npos);
  EXPECT_FALSE(writer.TakeError());
  // In the foreground (headless) the same failure throws at the caller, as before.
  writer.SetBackground(false);
  EXPECT_THROW(writer.Write("new", target, full), std::runtime_error);
  EXPECT_EQ(ReadText(target.path), "old");
}

TEST(SaveWriterTest, AWriteCountsAsLandedOnlyOnceItIsCommitted) {
  // The browser's storage: the file is in place after the rename, but on disk only once the
  // commit has copied it; until then the write must not count as done.
  for (bool background : {false, true}) {
    SCOPED_TRACE(background ? "background" : "foreground");
    TempDir dir;
    const FileHelper::ReplaceTarget target(dir.path() + "/game-save.json");
    Core::SaveWriter writer;
    writer.SetBackground(background);
    std::vector<std::string> committed;
    std::vector<long> landedAtCommit, underWayAtCommit;
    eng::SaveWriter::SetCommit([&] {
      committed.push_back(ReadText(target.path));
      landedAtCommit.push_back(writer.Landed());
      underWayAtCommit.push_back(eng::SaveWriter::WritesUnderWay());
    });
    const FileHelper::ReplaceHooks none;  // the writer holds on to them until the write is done
    writer.Write("1", target, none);
    writer.Flush();
    writer.Write("2", target, none);
    writer.Flush();
    eng::SaveWriter::SetCommit(nullptr);
    EXPECT_EQ(committed, (std::vector<std::string>{"1", "2"})) << "committed after the rename";
    EXPECT_EQ(landedAtCommit, (std::vector<long>{0, 1}));
    EXPECT_EQ(underWayAtCommit, (std::vector<long>{1, 1})) << "still under way while committing";
    EXPECT_EQ(writer.Landed(), 2);
    EXPECT_EQ(eng::SaveWriter::WritesUnderWay(), 0);
    // A failed write is not committed.
    FileHelper::ReplaceHooks full;
    full.beforeRename = [](const std::string&) { throw std::runtime_error("disk full"); };
    int commits = 0;
    eng::SaveWriter::SetCommit([&] { ++commits; });
    try {
      writer.Write("3", target, full);
    } catch (const std::runtime_error&) {
    }
    writer.Flush();
    eng::SaveWriter::SetCommit(nullptr);
    EXPECT_EQ(commits, 0);
    EXPECT_EQ(eng::SaveWriter::WritesUnderWay(), 0) << "a failed write is no longer under way";
  }
}

}  // namespace
}  // namespace tugbeat::test
