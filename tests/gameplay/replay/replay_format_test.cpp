// The replay file: what is written reads back the same, and a broken file is refused with a
// reason, never read as a play. The store keeps the last 50 plays and each chart's best.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/file_helper.h"
#include "content/save/best_results.h"
#include "gameplay/replay/replay.h"
#include "gameplay/replay/replay_store.h"
#include "platform/engine/save_writer.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

using Core::Replay;
using Core::ReplayEvent;
using Core::ReplayStore;
using Kind = ReplayEvent::Kind;

// The values are chosen to strain a round trip: a negative offset and a negative time, a float
// just under 1.1 that a short decimal would round away, both settings of an event's flag, and one
// Gone event, which carries a second float besides its time. Tests below patch bytes counted back
// from the end, so the number, kinds and order of the events matter to them too.
Replay Sample(int score = 300) {
  Replay r;
  r.chartKey = Core::BestResults::SongKey(0, 1, 2, 1);
  r.difficulty = 1;
  r.windowsVersion = 1;
  r.ratePercent = 75;
  r.keepPitch = true;
  r.offsetMs = -12.5f;
  r.arrivalShift = 0.1f;
  r.endTime = 61.25f;
  r.won = true;
  r.score = score;
  r.hits = 3;
  r.misses = 1;
  r.maxCombo = 2;
  r.events = {{Kind::Press, 2, false, -0.5f},    {Kind::Press, 0, true, 1.0999999f},
              {Kind::Release, 0, true, 1.25f},   {Kind::Advance, 0, true, 2.5f},
              {Kind::Gone, 3, true, 3.0f, 2.9f}, {Kind::Release, 2, true, 3.5f}};
  return r;
}

TEST(ReplayFormatTest, ReadsBackExactlyWhatWasWritten) {
  const Replay r = Sample();
  const std::string bytes = r.Encode();
  auto back = Replay::Decode(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, r);
  // Five bytes an event, nine for an arrow gone: the size a minute of play costs.
  EXPECT_EQ(bytes.size(), 46 + r.chartKey.size() + 5 * r.events.size() + 4);
}

// Apart from the empty one, each case is a good file damaged in one spot. The exact reason is
// compared, so a file refused by the wrong check fails here as well.
TEST(ReplayFormatTest, BrokenFilesAreRefusedWithAReason) {
  const std::string good = Sample().Encode();
  std::string badEvent = good;
  badEvent[good.size() - 5] = static_cast<char>(0x70);  // the last event's kind
  std::string nanTime = good;
  // The last event is a five-byte Release, so the final four bytes are its time, and a float with
  // every bit set is NaN. The kind byte before them is left valid.
  for (int i = 1; i <= 4; ++i) nanTime[good.size() - i] = static_cast<char>(0xff);
  std::string badRate = good;
  badRate[8] = 10;  // rate 10 hundredths
  // In the format case the length 2 is passed because the zero byte would otherwise end the
  // literal, and one byte would replace two and shift the rest.
  struct Case {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"", "not a replay"},
      {"TBRQ" + good.substr(4), "not a replay"},
      {good.substr(0, 4) + std::string("\x09\x00", 2) + good.substr(6),
       "a replay format this game does not read"},
      {good.substr(0, good.size() - 1), "cut short or not a number"},
      {good.substr(0, 30), "cut short or not a number"},
      {good + "x", "bytes past the end"},
      {badEvent, "an unknown event"},
      {nanTime, "cut short or not a number"},
      {badRate, "rate or difficulty out of range"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Replay::Decode(c.bytes, &why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
}

TEST(ReplayFormatTest, AnEventCountPastTheFileIsRefusedBeforeAnythingIsReserved) {
  // Five events of 5 bytes and the Gone one of 9 take 34 bytes, so the count fills the four bytes
  // from 38 to 35 before the end. A change to Sample's events changes this sum.
  std::string bytes = Sample().Encode();
  // The count sits just before the events: claim four billion of them.
  const size_t count = bytes.size() - (5 * 5 + 9);
  for (int i = 0; i < 4; ++i) bytes[count - 4 + i] = static_cast<char>(0xff);
  std::string why;
  EXPECT_FALSE(Replay::Decode(bytes, &why));
  // The table's file without its last byte gives a longer reason, so this wording shows that the
  // count itself was refused.
  EXPECT_EQ(why, "cut short");
}

class ReplayStoreTest : public EngineTest {};

TEST_F(ReplayStoreTest, KeepsTheLastFiftyPlaysAndTheBestOfEachKey) {
  // The score numbers the saves, so it tells which play a file holds: 53 saves less 50 kept drops
  // 1 to 3, and 4 is the oldest left. Only the seventh is flagged best, and Best returns it
  // although later plays score higher: the flag decides, not the score.
  for (int i = 1; i <= 53; ++i) ASSERT_TRUE(ReplayStore::Save(Sample(i), i == 7, "0,1,2,1@75"));
  const auto recent = ReplayStore::Recent();
  ASSERT_EQ(recent.size(), 50u);
  EXPECT_EQ(ReplayStore::Load(recent.front())->score, 4) << "the three oldest are gone";
  EXPECT_EQ(ReplayStore::Latest()->score, 53);
  ASSERT_TRUE(ReplayStore::Best("0,1,2,1@75"));
  EXPECT_EQ(ReplayStore::Best("0,1,2,1@75")->score, 7) << "the best outlives the recent list";
  EXPECT_FALSE(ReplayStore::Best("0,1,2,1"));
}

TEST_F(ReplayStoreTest, OnTheDesktopTheFilesAreWrittenOffTheMainThread) {
  eng::SaveWriter::SetBackgroundEverywhere(true);
  const long before = eng::SaveWriter::WritesOnThisThread();
  for (int i = 1; i <= 52; ++i) ASSERT_TRUE(ReplayStore::Save(Sample(i), i == 52, "k"));
  // Flush comes before the checks, so the counter and the files are read after the pending writes,
  // not while some are still queued.
  ReplayStore::Flush();
  EXPECT_EQ(eng::SaveWriter::WritesOnThisThread(), before);
  EXPECT_EQ(ReplayStore::Recent().size(), 50u);
  EXPECT_EQ(ReplayStore::Best("k")->score, 52);
  // The override is static, not the fixture's own, so it is cleared here for the tests that
  // follow.
  eng::SaveWriter::SetBackgroundEverywhere(std::nullopt);
}

TEST_F(ReplayStoreTest, ABrokenNewestFileDoesNotHideTheOneBefore) {
  ASSERT_TRUE(ReplayStore::Save(Sample(100), false, "k"));
  // Save hands back the new file's path, which lets the test cut that very file to four bytes. The
  // stream is a temporary, closed before Latest reads; a score of 100 then means the older play
  // was taken.
  const auto newest = ReplayStore::Save(Sample(200), false, "k");
  ASSERT_TRUE(newest);
  { std::ofstream(*newest, std::ios::trunc) << "TBRP"; }
  EXPECT_EQ(ReplayStore::Latest()->score, 100);
}

}  // namespace
}  // namespace tugbeat::test
