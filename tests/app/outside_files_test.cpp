// Files named from outside (--sdk, --settings, a file:// configuration address) through the
// real executable: anything but a small regular file is one line, never a hang or a crash.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/engine_fixture.h"

namespace {

struct GameRun {
  int status = -1;
  std::string out;
};

// `timeout` ends a run that hangs, so a fault shows as a failure rather than a stuck suite.
GameRun Game(const std::string& flags) {
  const std::string cmd = "timeout 60 " + std::string(TUGBEAT_BINARY) + " " + flags + " 2>&1";
  GameRun r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) r.out += buffer;
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

TEST(OutsideFilesTest, AFlagFileThatIsNotASmallRegularFileIsOneLineAndStatusTwo) {
  tugbeat::test::TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string big = dir.path() + "/big.json";
  {
    std::ofstream out(big);
    out << "{\"store_link\": \"" << std::string(2u << 20, 'x') << "\"}";
  }
  const std::string unknown = dir.path() + "/unknown.json";
  std::ofstream(unknown) << R"({"store_link": "https://s.example/", "stor_link": "x"})";
  struct Case {
    std::string flag, file, says;
  } cases[] = {
      {"--sdk", "/dev/zero",
       "--sdk: cannot read the SDK settings file '/dev/zero': is not a "
       "regular file"},
      {"--sdk", fifo, "is not a regular file"},
      {"--sdk", dir.path(), "is a folder, not a file"},
      {"--settings", "/dev/zero",
       "--settings: cannot read the settings file '/dev/zero': is "
       "not a regular file"},
      {"--settings", fifo, "is not a regular file"},
      {"--settings", big, "is larger than 1048576 bytes"},
      {"--settings", unknown, "\"stor_link\" is not a setting of this build"},
  };
  for (const Case& c : cases) {
    const GameRun r =
        Game("--headless --frames 2 --storage " + dir.path() + "/s " + c.flag + " " + c.file);
    EXPECT_EQ(r.status, 2) << c.flag << " " << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.flag << " " << c.file << "\n" << r.out;
    EXPECT_EQ(Lines(r.out), 1) << r.out;
  }
}

// The configuration address may come from a flag or the settings: either way a bad file is a
// logged fallback and the game goes on.
TEST(OutsideFilesTest, AConfigurationAddressThatIsNoFileFallsBackWithALine) {
  tugbeat::test::TempDir dir;
  const std::string fifo = dir.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string settings = dir.path() + "/settings.json";
  std::ofstream(settings) << R"({"config_url": "file://)" << fifo << "\"}";
  for (const std::string& flags :
       {std::string("--config-url file:///dev/zero"), "--settings " + settings}) {
    const GameRun r = Game("--headless --frames 240 --storage " + dir.path() + "/s " + flags);
    EXPECT_EQ(r.status, 0) << flags << "\n" << r.out;
    EXPECT_NE(r.out.find("Remote configuration not fetched from file://"), std::string::npos)
        << flags << "\n"
        << r.out;
    EXPECT_NE(r.out.find("is not a regular file"), std::string::npos) << r.out;
  }
}

}  // namespace
