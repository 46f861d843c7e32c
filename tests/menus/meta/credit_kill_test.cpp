// The game killed (SIGKILL, as a phone ends an app) at random moments after the player earned
// or spent something: a win's coins on the way home, an advert's reward in the skin shop, a
// skin bought. Every credit that the writer had a moment to put on disk is there at the next
// start, and a kill inside the next write never costs an earlier one.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "content/save/save_manager.h"
#include "meta_fixture.h"
#include "platform/engine/save_writer.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "scenes/main_scene.h"
#include "support/child_test.h"
#include "support/sanitized.h"
#include "ui_manager/ui_param.h"

namespace tugbeat::test {
namespace {

namespace fs = std::filesystem;
using Core::UIIndex;

// An instrumented child starts several times slower: fewer trials there.
constexpr int kTrials = kSanitized ? 40 : 200;
constexpr int kActions = 12;

/// What a credit left in the save: coins and owned skins.
struct Progress {
  int coins = 0;
  size_t boys = 0, girls = 0;
  bool operator==(const Progress&) const = default;
};

std::string Describe(const Progress& p) {
  return std::to_string(p.coins) + " coins, " + std::to_string(p.boys) + "+" +
         std::to_string(p.girls) + " skins";
}

class CreditKillTest : public MetaTest {
 protected:
  /// The first shown object named `name` under a screen.
  eng::GameObject* Named(UIIndex screen, const std::string& name) {
    Core::BaseUI* ui = screens()->FindUI(screen);
    return ui ? Find(&ui->gameObject(), name) : nullptr;
  }
  static eng::GameObject* Find(eng::GameObject* root, const std::string& name) {
    for (int i = 0; i < root->transform().childCount(); ++i) {
      eng::GameObject* child = &root->transform().GetChild(i)->gameObject();
      if (child->name() == name && child->activeInHierarchy()) return child;
      if (eng::GameObject* found = Find(child, name)) return found;
    }
    return nullptr;
  }
  Progress Now() {
    return {save().Coin, save().BoyFriendSkinBoughts.size(), save().GirlFriendSkinBoughts.size()};
  }
  /// Action `i`: an advert's reward, a skin bought, or a win's coins taken home, in turn.
  void Credit(int i) {
    std::string why;
    switch (i % 3) {
      case 0:
        Open(UIIndex::UISkin);
        Tap("UISkin/btnAds");  // adverts are off in this build: the reward comes at once
        Tap("UISkin/btnClose");
        break;
      case 1: {
        const bool girl = (i / 3) % 2 == 1;
        Open(UIIndex::UISkin);
        if (girl) Tap("UISkin/btnGirl");
        const std::string tile = std::string(girl ? "UISkin/goScrollRectGirlSkin/SkinItem"
                                                  : "UISkin/goScrollRectBoySkin/SkinItem") +
                                 std::to_string(2 + i / 6);
        Tap(tile + "/imgFrame");
        Tap("UISkin/btnClose");
        break;
      }
      default: {
        Core::WinParam win;
        win.valueCoinReward = 40;
        screens()->ShowUI(UIIndex::UIWin, &win);
        Frames(1);
        EXPECT_TRUE(eng::ui::Tap(Named(UIIndex::UIWin, "btnHome"), &why)) << why;
      }
    }
    Frames(1);
  }
};

/// What credit `i` of the run does to the record (checked against the child's reports): the
/// parent's guess for a credit whose write landed before the child could report it.
Progress After(int i, Progress p) {
  switch (i % 3) {
    case 0:
      p.coins += 100;
      break;
    case 1:
      p.coins -= 1000;
      ++((i / 3) % 2 == 1 ? p.girls : p.boys);
      break;
    default:
      p.coins += 40;
  }
  return p;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// The run the kill test kills, in a process of its own: a bankroll, then credits one after
// the other. "made i ..." once the credit is in the record, "landed i" once the writer has
// had the moment it needs; the next credit follows at once, so kills fall inside its write.
TEST_F(CreditKillTest, DISABLED_RunKilledAfterCredits) {
  const char* storage = std::getenv("TUGBEAT_KILLED_RUN_STORAGE");
  const char* report = std::getenv("TUGBEAT_KILLED_RUN_REPORT_FD");
  if (!storage || !report) GTEST_SKIP() << "only as the child of CreditKillTest";
  FILE* out = fdopen(std::atoi(report), "w");
  ASSERT_NE(out, nullptr);
  setvbuf(out, nullptr, _IOLBF, 0);
  runtime_.reset();
  eng::RuntimeOptions o = Options();
  o.storageDir = storage;
  runtime_ = std::make_unique<eng::Runtime>(o);
  // As on the desktop: every write leaves the frame loop.
  eng::SaveWriter::SetBackgroundEverywhere(true);
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  Core::SaveManager& saves = *Core::SaveManager::Instance();
  save().Coin = 5000;
  saves.SaveProgress();
  saves.saveWriter.Flush();
  std::fprintf(out, "ready\n");
  for (int i = 0; i < kActions; ++i) {
    Credit(i);
    const Progress p = Now();
    std::fprintf(out, "made %d %d %zu %zu\n", i, p.coins, p.boys, p.girls);
    saves.saveWriter.Flush();
    std::fprintf(out, "landed %d\n", i);
  }
  for (;;) pause();
}

/// One child run on `storage`, killed `afterUs` microseconds after its credit number
/// `killAfter` landed (or after the next write began). Returns every state it reported; -1 in
/// `landed` if it never got there.
struct ChildRun {
  std::vector<Progress> made;
  int landed = -1;
  bool killedMidWrite = false;
};

ChildRun RunAndKill(const std::string& storage, const std::string& scratch, int killAfter,
                    int afterUs, bool intoTheNextWrite) {
  ChildRun run;
  int pipeFd[2];
  if (::pipe(pipeFd) != 0) return run;
  const pid_t child =
      tugbeat::test::StartChildTest({"CreditKillTest.DISABLED_RunKilledAfterCredits",
                                     {"TUGBEAT_KILLED_RUN_STORAGE=" + storage,
                                      "TUGBEAT_KILLED_RUN_REPORT_FD=" + std::to_string(pipeFd[1])},
                                     scratch,
                                     /*quietErrors=*/true,
                                     pipeFd[0]});
  if (child < 0) return run;
  ::close(pipeFd[1]);
  FILE* in = ::fdopen(pipeFd[0], "r");
  char line[256];
  bool killed = false;
  const std::string temp = storage + "/game-save.json.tmp";
  while (std::fgets(line, sizeof line, in)) {
    const auto words = SplitWords(line);
    if (words.size() == 5 && words[0] == "made")
      run.made.push_back({std::stoi(words[2]), std::stoul(words[3]), std::stoul(words[4])});
    if (words.size() == 2 && words[0] == "landed" && !killed) {
      run.landed = std::stoi(words[1]);
      if (run.landed == killAfter) {
        // However slow the build: from the moment the next credit's write begins.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (intoTheNextWrite && !fs::exists(temp) && std::chrono::steady_clock::now() < giveUp)
          ::usleep(100);
        ::usleep(static_cast<useconds_t>(afterUs));
        ::kill(child, SIGKILL);
        run.killedMidWrite = fs::exists(temp);
        killed = true;
      }
    }
  }
  if (!killed) ::kill(child, SIGKILL);
  ::fclose(in);
  ::waitpid(child, nullptr, 0);
  return run;
}

Progress OnDisk(const std::string& storage) {
  std::ifstream in(storage + "/game-save.json");
  std::stringstream text;
  text << in.rdbuf();
  const Core::GameSave s = Core::GameSave::FromJson(text.str());
  return {s.Coin, s.BoyFriendSkinBoughts.size(), s.GirlFriendSkinBoughts.size()};
}

TEST_F(CreditKillTest, AKillAfterAWinAPurchaseOrAnAdvertRewardLosesNone) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> credit(0, kActions - 2), afterUs(0, 2000);
  int killedMidWrite = 0, lost = 0, kinds[3] = {0, 0, 0};
  // A loaded machine lands fewer kills inside a write; it earns more trials, not a pass.
  int trials = 0;
  for (int trial = 0; trial < kTrials || (killedMidWrite <= kTrials / 10 && trial < 3 * kTrials);
       ++trial, ++trials) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const std::string storage = storage_.path() + "/trial-" + std::to_string(trial);
    const std::string scratch = storage_.path() + "/tmp-" + std::to_string(trial);
    fs::create_directories(storage);
    fs::create_directories(scratch);
    const int killAfter = credit(random);
    // Half the kills at a random moment after the credit, half inside the write after it.
    const ChildRun run = RunAndKill(storage, scratch, killAfter, afterUs(random), trial % 2 == 1);
    ASSERT_EQ(run.landed, killAfter) << "the run did not reach its credit";
    ++kinds[killAfter % 3];
    killedMidWrite += run.killedMidWrite;
    for (size_t i = 1; i < run.made.size(); ++i)
      ASSERT_EQ(run.made[i], After(static_cast<int>(i), run.made[i - 1])) << "credit " << i;
    // Whole, and holding that credit or a later one: the next write may have landed, even
    // before the run could report it.
    const Progress disk = OnDisk(storage);
    std::vector<Progress> allowed(run.made.begin() + killAfter, run.made.end());
    allowed.push_back(After(static_cast<int>(run.made.size()), run.made.back()));
    const bool found = std::find(allowed.begin(), allowed.end(), disk) != allowed.end();
    if (!found) {
      ++lost;
      ADD_FAILURE() << "after credit " << killAfter << " ("
                    << Describe(run.made[static_cast<size_t>(killAfter)]) << ") the save holds "
                    << Describe(disk);
    }
    fs::remove_all(scratch);
  }
  EXPECT_GT(killedMidWrite, kTrials / 10) << "the kills rarely fell inside a write";
  RecordProperty("killedMidWrite", killedMidWrite);
  std::printf(
      "credit kill test: %d kills (%d after an advert reward, %d after a purchase, %d after a "
      "win), %d inside a write, %d credits lost\n",
      trials, kinds[0], kinds[1], kinds[2], killedMidWrite, lost);
}

}  // namespace
}  // namespace tugbeat::test
