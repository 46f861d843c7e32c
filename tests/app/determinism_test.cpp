// A recorded run of the real game, headless through the driver, hashed and pinned: the same
// seed, clock and inputs must give the same stream of `state` answers, bit for bit, in every
// run and in every build.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"
#include "support/engine_fixture.h"

namespace {

using tugbeat::app::Host;

// The pinned hash of the recording below. A change that alters what a player sees in this run
// changes it on purpose: run this test, check that the difference is the intended one, and
// paste the hash it prints here.
constexpr uint64_t kPinnedHash = 0x333c6777ceef5817ULL;

struct Input {
  int frame;            // sent after this many frames of the run
  std::string command;  // one driver line
};

std::string Tap(const std::string& path) { return R"({"cmd":"tap","path":")" + path + R"("})"; }
std::string Key(const char* key, bool down) {
  return std::string(R"({"cmd":"key","key":")") + key + R"(","down":)" + (down ? "true" : "false") +
         "}";
}

// A few menu trips (the new-song notice, the skin shop, a free spin, the daily reward), then
// the tutorial song with a pause and some stray lane presses on top of autoplay, and home. The
// closes and the play button bring their interstitials, each over 1.5 s after it was asked for.
std::vector<Input> Recording() {
  const std::string list = "Canvas/UISelectWeek/";
  const std::string notice = "Canvas/UINotyNewSong/imgPanel/btnClose";
  return {
      // The song list brings its notice up again when the skin shop gives it back the screen.
      {60, Tap(notice)},
      {90, Tap(list + "bottomBar/btnSkin")},
      {110, Tap("Canvas/UISkin/btnGirl")},
      {130, Tap("Canvas/UISkin/btnClose")},
      {170, Tap(notice)},
      {200, Tap(list + "bottomBar/btnLuckyDraw")},
      {230, Tap("Canvas/UILuckyDraw/btnFree")},
      {830, Tap("Canvas/UIReward/btnClose")},
      {860, Tap("Canvas/UILuckyDraw/btnClose")},
      {990, Tap(list + "bottomBar/btnRewardLogin")},
      {1020, Tap("Canvas/UIRewardLogin/goSlots/SlotItem0")},
      {1050, Tap("Canvas/UIReward/btnClose")},
      {1080, Tap("Canvas/UIRewardLogin/btnClose")},
      {1240, Tap(list + "listSongs/Content/SongItem0/goPlay/btnPlay")},
      {1770, Key("A", true)},
      {1782, Key("A", false)},
      {2070, Tap("Canvas/UIGameplay/transTop/imgProcess/btnPause")},
      {2190, Tap("Canvas/UIPause/btnResume")},
      {2670, Key("W", true)},
      {2673, Key("W", false)},
      {3570, R"({"cmd":"pointer","path":"Canvas/UIGameplay/transButtons/btnArrow3","down":true})"},
      {3580, R"({"cmd":"pointer","path":"Canvas/UIGameplay/transButtons/btnArrow3","down":false})"},
      {6070, Tap("Canvas/UIWin/btnHome")},
      {6130, R"({"cmd":"state"})"},  // the last sample is taken on the way here
  };
}

constexpr int kStateEvery = 15;  // frames between two `state` questions

uint64_t Fnv1a(uint64_t hash, const std::string& text) {
  for (unsigned char c : text) hash = (hash ^ c) * 0x100000001b3ULL;
  return hash;
}

struct Recorded {
  uint64_t hash = 0xcbf29ce484222325ULL;
  std::vector<std::string> failures;  // answers that were not ok
  std::string last;                   // the final `state` answer
};

// Plays `inputs` in a fresh game with its own storage, asking for `state` every kStateEvery
// frames, and hashes the answers in order.
Recorded Play(const std::vector<Input>& inputs) {
  tugbeat::test::TempDir dir;
  tugbeat::test::LogCapture quiet;
  // Adverts come as on a phone, but each one is over as soon as it is on screen.
  const std::string sdk = dir.path() + "/sdk.json";
  std::ofstream(sdk)
      << R"({"mediation": {"interstitial": {"length": 0}, "rewarded": {"length": 0}}})";
  std::string error;
  auto options = tugbeat::app::ParseOptions(
      {"--headless", "--scene", "Main", "--storage", dir.path() + "/storage", "--seed", "20261225",
       "--now", "2026-03-14T09:30:00", "--autoplay", "--sdk", sdk},
      error);
  EXPECT_TRUE(options) << error;
  Recorded run;
  Host host(*options);
  host.Start();
  tugbeat::app::Driver& driver = host.driver();
  auto ask = [&](const std::string& line) {
    nlohmann::json answer = driver.Handle(line);
    if (answer.value("ok", false) != true) run.failures.push_back(line + " -> " + answer.dump());
    return answer;
  };
  int frame = 0;
  for (const Input& input : inputs) {
    while (frame < input.frame) {
      const int nextSample = (frame / kStateEvery + 1) * kStateEvery;
      const int n = std::min(nextSample, input.frame) - frame;
      ask(R"({"cmd":"frames","n":)" + std::to_string(n) + "}");
      frame += n;
      if (frame % kStateEvery == 0) {
        run.last = ask(R"({"cmd":"state"})").dump();
        run.hash = Fnv1a(run.hash, run.last + "\n");
      }
    }
    ask(input.command);
  }
  ask(R"({"cmd":"quit"})");
  return run;
}

std::string Hex(uint64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%016llxULL", static_cast<unsigned long long>(v));
  return text;
}

TEST(DeterminismTest, ARecordedRunGivesThePinnedHashTwiceInOneProcess) {
  const Recorded first = Play(Recording());
  EXPECT_TRUE(first.failures.empty()) << first.failures.front();
  // The recording reaches the end of the song and comes home with the prize.
  auto last = nlohmann::json::parse(first.last);
  EXPECT_EQ(last["gameState"], "EndGame");
  EXPECT_EQ(last["screens"].back(), "UISelectWeek");
  EXPECT_GT(last["score"].get<int>(), 0);

  const Recorded second = Play(Recording());
  EXPECT_EQ(Hex(second.hash), Hex(first.hash)) << "a second run in the same process differs";
  EXPECT_EQ(Hex(first.hash), Hex(kPinnedHash))
      << "the recorded run changed; if that is intended, set kPinnedHash to " << Hex(first.hash);
}

TEST(DeterminismTest, OneInputOneFrameLaterChangesTheHash) {
  std::vector<Input> moved = Recording();
  for (Input& input : moved)
    if (input.frame == 2070) ++input.frame;  // the pause tap
  EXPECT_NE(Hex(Play(moved).hash), Hex(Play(Recording()).hash));
}

}  // namespace
