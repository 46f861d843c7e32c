#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/engine_fixture.h"

namespace {

std::string RunCommand(const std::string& cmd, int* status) {
  FILE* pipe = popen((cmd + " 2>&1").c_str(), "r");
  std::string out;
  if (!pipe) return out;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  *status = pclose(pipe);
  return out;
}

std::string DisplayPrefix(const std::string& environment = "") {
  // The display and GL libraries keep allocations until exit, which a sanitizer build would
  // report as leaks of ours; the headless tests check the game's own code for leaks.
  return "ASAN_OPTIONS=detect_leaks=0 " + environment +
         (std::system("command -v xvfb-run >/dev/null 2>&1") == 0
              ? " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 "
                "1080x1920x24' "
              : " DISPLAY=:none SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ");
}

// Opens the real window under a virtual display (or SDL's dummy video driver where there is no
// Xvfb), plays a few seconds of a battle, writes a screenshot and closes cleanly.
TEST(DesktopSmokeTest, OpensDrawsScreenshotsAndCloses) {
  tugbeat::test::TempDir dir;
  std::string shot = dir.path() + "/shot.png";
  std::string trace = dir.path() + "/trace.tsv";
  std::string game =
      std::string(TUGBEAT_BINARY) + " --storage " + dir.path() + "/storage --window 540x960" +
      " --song 0,1,0 --autoplay --frames 240 --stats --screenshot " + shot + " --trace " + trace;
  int status = 0;
  std::string out = RunCommand(DisplayPrefix() + game, &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("frame time ms"), std::string::npos) << out;
  EXPECT_NE(out.find("worst"), std::string::npos) << out;
  // Drawn on the CPU and handed to the window as it is, not through software OpenGL.
  EXPECT_NE(out.find("renderer: software, framebuffer acceleration 0"), std::string::npos) << out;
  // A header, then one line per frame; the battle's first frames name what they loaded.
  std::ifstream in(trace);
  std::string line, all;
  int lines = 0;
  while (std::getline(in, line)) ++lines, all += line + "\n";
  EXPECT_EQ(lines, 241) << all.substr(0, 2000);
  EXPECT_NE(all.find("texture"), std::string::npos);
  ASSERT_TRUE(std::filesystem::exists(shot)) << out;
  EXPECT_GT(std::filesystem::file_size(shot), 10000u);  // a drawn frame, not a blank one
}

// The player's own SDL settings win over the game's choice of renderer.
TEST(DesktopSmokeTest, TheEnvironmentsRendererSettingsStand) {
  tugbeat::test::TempDir dir;
  int status = 0;
  std::string out = RunCommand(DisplayPrefix("SDL_FRAMEBUFFER_ACCELERATION=1") + TUGBEAT_BINARY +
                                   " --storage " + dir.path() + "/storage --frames 5 --stats",
                               &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("framebuffer acceleration 1"), std::string::npos) << out;
  out = RunCommand(std::string(TUGBEAT_BINARY) + " --renderer vulkan", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("--renderer takes software or gpu, not 'vulkan'"), std::string::npos) << out;
}

}  // namespace
