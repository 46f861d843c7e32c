// What a newcomer meets when starting the executable: wrong flags, no display, the demo.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means no exit code was obtained, either because the pipe could not be opened or
// because the process did not exit normally. It matches none of the codes the tests expect, so
// such a run fails its status check.
struct Outcome {
  int status = -1;
  std::string output;  // standard output and error together
};

// Runs the command through the shell and blocks until its output ends. Callers rely on the shell
// to split the words and to find prefixes such as env and timeout, so paths placed in a command
// must not hold spaces.
Outcome RunGame(const std::string& command) {
  Outcome o;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return o;
  // A line longer than the buffer arrives in pieces, and appending them joins it again.
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) o.output += buffer;
  // pclose waits for the process and returns a raw wait status. The exit code has to be extracted
  // from it, and exists only if the process exited by itself.
  int raw = pclose(pipe);
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return o;
}

const std::string kGame = TUGBEAT_BINARY;

// GoogleTest builds a new fixture for each test, so tests never share a folder, while several runs
// inside one test do.
class FirstRunTest : public ::testing::Test {
 protected:
  tugbeat::test::TempDir dir;
  // Only names the folder; nothing here creates it, so the first run given this path starts
  // without one.
  std::string Storage() const { return dir.path() + "/storage"; }
};

// The flags go into the command as they stand, and says is a fragment that has to occur somewhere
// in the output, not the whole message.
struct BadFlagCase {
  const char* name;
  std::string flags;
  std::string says;
};

TEST_F(FirstRunTest, UnusableFlagsAreOneClearLineAndStatusTwo) {
  // A regular file standing where a parent folder is needed: file/sub cannot be created below it,
  // whatever the user's rights.
  std::ofstream(dir.path() + "/file") << "x";
  const BadFlagCase cases[] = {
      {"assets without the catalogue", "--headless --frames 1 --assets " + dir.path(),
       "holds no catalogue"},
      {"storage that cannot be created",
       "--headless --frames 1 --storage " + dir.path() + "/file/sub",
       "cannot create the storage folder"},
      // Even root cannot make files there.
      {"storage that cannot be written", "--headless --frames 1 --storage /proc/self",
       "cannot write to the storage folder"},
      {"screenshot into a missing folder",
       "--frames 1 --screenshot " + dir.path() + "/none/shot.png", "does not exist"},
      {"song outside the catalogue", "--headless --frames 1 --song 0,40,0",
       "is not in the catalogue: mode 0 has"},
      {"song past the modes", "--headless --frames 1 --song 7,0,0",
       "is not in the catalogue: there are 3 modes (0 to 2); --list-songs lists the songs"},
      {"song past its week", "--headless --frames 1 --song 0,1,99",
       "is not in the catalogue: week 1 of mode 0 has"},
      {"song without its mode and week", "--headless --frames 1 --song 999",
       "--song takes MODE,WEEK,SONG"},
      {"frames below zero", "--headless --frames -1", "--frames takes a number of frames from 0"},
      {"screenshot without a window",
       "--headless --frames 10 --screenshot " + dir.path() + "/shot.png",
       "needs the game's window"},
      {"unknown difficulty", "--headless --frames 1 --song 0,1,0 --difficulty impossible",
       "--difficulty takes easy, normal or hard"},
      {"songs folder that is not there", "--headless --frames 1 --songs " + dir.path() + "/none",
       "--songs: the folder '" + dir.path() + "/none' does not exist"},
  };
  // Each case is a process of its own, and the checks are EXPECT rather than ASSERT, so one
  // failing case does not hide the rest.
  for (const BadFlagCase& c : cases) {
    // A case that brings its own --storage keeps it; the others get the test's folder, so that no
    // run falls back on the player's own storage.
    std::string storage =
        c.flags.find("--storage") == std::string::npos ? " --storage " + Storage() : "";
    Outcome o = RunGame(kGame + " " + c.flags + storage);
    EXPECT_EQ(o.status, 2) << c.name << "\n" << o.output;
    EXPECT_NE(o.output.find(c.says), std::string::npos) << c.name << "\n" << o.output;
    EXPECT_EQ(o.output.find("[error]"), std::string::npos) << c.name << ": nothing ran\n"
                                                           << o.output;
    EXPECT_EQ(o.output.find("Start Scene"), std::string::npos) << c.name << ": nothing ran\n"
                                                               << o.output;
  }
}

// The songs can be listed, a difficulty is understood in any case, and a headless run with
// nothing to drive it says so rather than looking hung.
TEST_F(FirstRunTest, FlagsThatHelpAPlayerFindTheirWay) {
  Outcome o = RunGame(kGame + " --list-songs --storage " + Storage());
  ASSERT_EQ(o.status, 0) << o.output;
  // The same MODE,WEEK,SONG triple that --song takes below. The two spaces pin its end, so a
  // longer song number such as 0,1,05 would not match.
  EXPECT_NE(o.output.find("0,1,0  "), std::string::npos) << o.output;
  EXPECT_GT(std::count(o.output.begin(), o.output.end(), '\n'), 20) << o.output;

  o = RunGame(kGame + " --headless --frames 1 --song 0,1,0 --difficulty Hard --storage " +
              Storage());
  EXPECT_EQ(o.status, 0) << o.output;

  // Without --frames, timeout stops the run after two seconds if it is still going. The status is
  // therefore left unchecked, and the message must have been written out before the stop.
  o = RunGame("timeout 2 " + kGame + " --headless --song 0,1,0 --storage " + Storage());
  EXPECT_NE(o.output.find("nothing to drive it"), std::string::npos) << o.output;
}

// A songs folder's import report: what each file gives and why a file cannot be read,
// printed without starting the game; a folder that is not there is a flag error.
TEST_F(FirstRunTest, TheImportReportOfASongsFolder) {
  // The file sits one level below the folder handed to the report, so the report has to look into
  // subfolders.
  const fs::path songs = fs::path(dir.path()) / "Songs" / "Porch";
  fs::create_directories(songs);
  // Each of the two rows, 1000 and 0100, holds a single 1, which makes the "2 notes" expected
  // below. There is no music tag, hence "no music file named".
  std::ofstream(songs / "porch.sm") << "#TITLE:Porch;\n#BPMS:0=120;\n"
                                       "#NOTES:dance-single::Easy:2:0:\n1000\n0100\n;\n";
  std::ofstream(songs / "bad.osu") << "nothing";
  Outcome o = RunGame(kGame + " --import-report " + (fs::path(dir.path()) / "Songs").string());
  // The status is 0 even though bad.osu is unreadable: a bad file is part of the report, not a
  // failure of the run.
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("porch.sm: \"Porch\", step file\n  no music file named\n"
                          "  chart Easy, meter 2: 2 notes"),
            std::string::npos)
      << o.output;
  EXPECT_NE(o.output.find("bad.osu: cannot be imported: not a beatmap"), std::string::npos)
      << o.output;
  o = RunGame(kGame + " --import-report " + dir.path() + "/nowhere");
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("no such folder"), std::string::npos) << o.output;
}

TEST_F(FirstRunTest, WithoutADisplayABareStartSaysWhatToRunInstead) {
  // Both variables are removed for the child process only, so the result is the same on a desktop
  // and on a machine without a screen.
  Outcome o = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY " + kGame + " --storage " + Storage());
  EXPECT_EQ(o.status, 2);
  EXPECT_NE(o.output.find("no display"), std::string::npos) << o.output;
  EXPECT_NE(o.output.find("--headless --demo"), std::string::npos) << o.output;
}

TEST_F(FirstRunTest, TheDemoLeavesThePlayersSaveAlone) {
  // The player's own storage is where the game looks without --storage.
  const std::string home = dir.path() + "/home";
  fs::create_directories(home);
  // XDG_DATA_HOME moves the default storage under home and TMPDIR moves temporary folders into
  // dir, so both places can be inspected afterwards.
  Outcome o = RunGame("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home +
                      " TMPDIR=" + dir.path() + " " + kGame + " --headless --demo");
  ASSERT_EQ(o.status, 0) << o.output;
  EXPECT_NE(o.output.find("result: win"), std::string::npos) << o.output;
  EXPECT_FALSE(fs::exists(home + "/tugbeat")) << "nothing written into the player's storage";
  // rfind with position 0 returns 0 only when the name begins with the prefix, so a leftover demo
  // folder fails the check whatever its suffix.
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_NE(entry.path().filename().string().rfind("tugbeat-demo-", 0), 0u)
        << "the demo's folder is removed";

  // Asked for, a storage is used as it is.
  o = RunGame(kGame + " --headless --demo --storage " + Storage());
  ASSERT_EQ(o.status, 0) << o.output;
  // This also shows that a demo does write a save, which gives the absence checked above its
  // meaning.
  EXPECT_TRUE(fs::exists(Storage() + "/game-save.json")) << o.output;
}

// --help tells a newcomer how to play, not only which flags there are.
TEST_F(FirstRunTest, HelpListsTheControlsAndTheOffset) {
  const Outcome o = RunGame(kGame + " --help");
  ASSERT_EQ(o.status, 0) << o.output;
  for (const char* says :
       {"Controls:", "A S W D", "the arrow keys", "lane buttons", "d-pad", "Escape", "rebinding",
        "timing offset", "-300 to +300 ms", "calibration beat"})
    EXPECT_NE(o.output.find(says), std::string::npos) << says << " in:\n" << o.output;
}

// A song started by a tap on its card plays itself too, and the state says so.
TEST_F(FirstRunTest, AutoplayHoldsForASongStartedFromTheList) {
  const std::string script = dir.path() + "/script.jsonl";
  // Six commands, so six answers: indexes 0 and 5 are the states before and after, 2 and 3 the
  // taps.
  std::ofstream(script) << "{\"cmd\":\"state\"}\n{\"cmd\":\"frames\",\"n\":60}\n"
                           "{\"cmd\":\"tap\",\"path\":\"Canvas/UINotyNewSong/imgPanel/btnClose\"}\n"
                           "{\"cmd\":\"tap\",\"path\":\"Canvas/UISelectWeek/listSongs/Content/"
                           "SongItem0/goPlay/btnPlay\"}\n"
                           "{\"cmd\":\"seconds\",\"s\":25}\n{\"cmd\":\"state\"}\n";
  // Each pass has its own storage, /a or /b, so nothing saved by the first can change what the
  // second meets.
  for (bool autoplay : {true, false}) {
    Outcome o =
        RunGame(kGame + " --headless --scene Main --storage " + Storage() +
                (autoplay ? "/a" : "/b") + " --script " + script + (autoplay ? " --autoplay" : ""));
    ASSERT_EQ(o.status, 0) << o.output;
    std::vector<nlohmann::json> answers;
    // Log lines share the output with the answers, so only lines opening with a brace are taken.
    // Parsing does not throw; a malformed line becomes a discarded value and still counts towards
    // the six.
    std::istringstream lines(o.output);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty() && line[0] == '{')
        answers.push_back(nlohmann::json::parse(line, nullptr, false));
    // Must stop the test on failure, because the fixed indexes below would run past the end of a
    // shorter list.
    ASSERT_EQ(answers.size(), 6u) << o.output;
    EXPECT_EQ(answers[0]["autoplay"], autoplay);
    for (int tap : {2, 3}) EXPECT_EQ(answers[tap]["ok"], true) << answers[tap].dump();
    const nlohmann::json& state = answers[5];
    ASSERT_EQ(state["gameState"], "Playing") << state.dump();
    EXPECT_EQ(state["autoplay"], autoplay);
    if (autoplay) {
      EXPECT_GT(state["score"].get<int>(), 0);
      EXPECT_EQ(state["misses"], 0);
    } else {
      // The same 25 seconds without autoplay must produce misses, which proves that notes did come
      // due and that zero misses above is earned.
      EXPECT_GT(state["misses"].get<int>(), 0) << "nobody pressed";
    }
  }
}

}  // namespace
