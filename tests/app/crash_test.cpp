// The real game killed with SIGKILL at random moments while it saves, over and over: every
// next start loads the last complete save, and no unfinished write is left behind.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>

#include "support/engine_fixture.h"
#include "support/sanitized.h"

namespace tugbeat::test {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// An instrumented game starts and steps several times slower: fewer trials.
constexpr int kTrials = kSanitized ? 40 : 200;

/// The executable driven through pipes, as the headless driver's own user would.
class Game {
 public:
  explicit Game(const std::string& storage) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::execl(TUGBEAT_BINARY, TUGBEAT_BINARY, "--headless", "--storage", storage.c_str(), "--scene",
              "Main", "--now", "2026-03-01T10:00:00", "--script", "-", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = out[0];
  }
  ~Game() {
    if (pid_ > 0) Kill();
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
  }
  void Send(const std::string& line) {
    const std::string text = line + "\n";
    if (::write(to_, text.data(), text.size()) < 0) return;
  }
  /// The next answer, or null when none comes within `seconds`.
  json Answer(double seconds = 30) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
      if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
        json a = json::parse(buffer_.substr(0, nl), nullptr, false);
        buffer_.erase(0, nl + 1);
        return a;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd p{from_, POLLIN, 0};
      if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char buf[4096];
      const ssize_t n = ::read(from_, buf, sizeof buf);
      if (n <= 0) return {};
      buffer_.append(buf, static_cast<size_t>(n));
    }
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string buffer_;
};

json ReadSave(const std::string& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return json::parse(text, nullptr, false);
}

TEST(CrashTest, KilledWhileSavingTheNextStartLoadsTheLastCompleteSave) {
  TempDir dir;
  const std::string storage = dir.path() + "/storage";
  const std::string save = storage + "/game-save.json";
  std::mt19937 random(11);
  std::uniform_int_distribution<int> afterStartUs(0, 3000);
  int expected = -1;  // coins of the last complete save; -1 before the first one
  int killedMidWrite = 0;
  // A loaded machine lands fewer kills inside a write; it earns more trials, not a pass.
  int trials = 0;
  for (int trial = 0; trial < kTrials || (killedMidWrite <= kTrials / 10 && trial < 3 * kTrials);
       ++trial, ++trials) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    if (expected >= 0) {
      // Progress made between runs: the save the next start must show.
      json doc = ReadSave(save);
      ASSERT_FALSE(doc.is_discarded()) << "the save is not whole after a kill";
      ASSERT_EQ(doc["Coin"], expected) << "the file lost the last complete write";
      doc["Coin"] = ++expected;
      std::ofstream(save) << doc.dump(2);
    }
    Game game(storage);
    game.Send(R"({"cmd":"frames","n":2})");
    ASSERT_FALSE(game.Answer().is_null()) << "the game did not start";
    game.Send(R"({"cmd":"state"})");
    const json state = game.Answer();
    ASSERT_TRUE(state.contains("coins"));
    if (expected < 0) expected = state["coins"];
    EXPECT_EQ(state["coins"], expected) << "the start did not load the last save";
    EXPECT_FALSE(fs::exists(save + ".tmp")) << "an unfinished write was left behind";
    // Autosaves every ten seconds of game time, as fast as the game can step.
    game.Send(R"({"cmd":"frames","n":200000})");
    // Kill at a random moment of a write or just after it, whatever the build's speed: wait
    // for a write to begin, then up to a few milliseconds more.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!fs::exists(save + ".tmp") && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(std::chrono::microseconds(afterStartUs(random)));
    game.Kill();
    killedMidWrite += fs::exists(save + ".tmp");
  }
  // The kills landed inside writes often enough to mean something.
  EXPECT_GT(killedMidWrite, kTrials / 10) << killedMidWrite << " of " << trials;
  RecordProperty("killedMidWrite", killedMidWrite);
  std::printf("crash test: %d kills, %d inside a write\n", trials, killedMidWrite);
}

// A second game on the same storage would overwrite the first one's progress: it is refused
// with status 2 while the first runs, and the lock goes with the first, however it ends.
TEST(CrashTest, ASecondGameOnTheSameStorageIsRefusedUntilTheFirstEnds) {
  TempDir dir;
  const std::string storage = dir.path() + "/storage";
  const auto second = [&] {
    const std::string cmd =
        std::string(TUGBEAT_BINARY) + " --headless --frames 1 --storage " + storage + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string output;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int raw = pipe ? ::pclose(pipe) : -1;
    return std::pair{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, output};
  };
  {
    Game first(storage);
    first.Send(R"({"cmd":"frames","n":2})");
    ASSERT_FALSE(first.Answer().is_null()) << "the first game did not start";
    const auto [status, output] = second();
    EXPECT_EQ(status, 2);
    EXPECT_NE(output.find("the game is already running on the storage folder '" + storage + "'"),
              std::string::npos)
        << output;
    first.Send(R"({"cmd":"state"})");
    EXPECT_TRUE(first.Answer().contains("coins")) << "the first game runs on";
    first.Kill();
  }
  const auto [status, output] = second();
  EXPECT_EQ(status, 0) << "a killed game leaves no lock behind: " << output;
}

}  // namespace
}  // namespace tugbeat::test
