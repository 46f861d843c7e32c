/*
 * Drives the game headless through JSON command lines and checks the JSON answers, in two ways.
 * Some tests start the real executable with popen, usually on a script file, and read its output
 * back; there an answer's index is the index of its command, so adding a line to a script shifts
 * the checks after it. The others build a Host in this process, call Start and hand lines to its
 * driver's Handle, which lets them look at the game between frames. Game time is stepped by
 * "frames" and "seconds" commands, so waits are counted in frames, not in wall time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/host.h"
#include "app/options.h"
#include "content/catalogue/mod_records.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"
#include "support/song_folders.h"
#include "ui_manager/ui_manager.h"

namespace {

using nlohmann::json;

// Runs the real executable headless on a script and returns its answers, one per line.
std::vector<json> RunScript(const std::string& script, const std::string& extraFlags = "") {
  // The folder holds both the script and the storage, so a run begins without a save from an
  // earlier one. It has to outlive the child process, which pclose below waits for.
  tugbeat::test::TempDir dir;
  std::string file = dir.path() + "/script.jsonl";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the child opens it.
  std::ofstream(file) << script;
  // The line goes through a shell: extraFlags is split at its spaces into separate arguments, and
  // stderr is dropped so that log text cannot mix with the answers.
  std::string cmd = std::string(TUGBEAT_BINARY) + " --headless --scene Main --storage " +
                    dir.path() + "/storage --script " + file + " " + extraFlags + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  EXPECT_NE(pipe, nullptr);
  std::vector<json> answers;
  char buffer[1 << 16];
  std::string line;
  while (fgets(buffer, sizeof buffer, pipe)) {
    // fgets hands over at most 65535 characters at a time, so a longer answer, such as a big tree,
    // comes in pieces. They are joined until the newline arrives.
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      // With exceptions off, a line that is not JSON becomes a discarded value. It still takes its
      // place in the vector, so the later indexes go on matching the commands.
      answers.push_back(json::parse(line, nullptr, false));
      line.clear();
    }
  }
  // pclose waits for the child and returns its wait status. Zero means a normal exit with code 0,
  // which is also expected of scripts that contain refused lines.
  EXPECT_EQ(pclose(pipe), 0);
  return answers;
}

// Sends good and bad lines mixed. A bad one must give an answer with an error text and leave the
// game running for the next.
TEST(DriverTest, AnswersEveryCommandAndKeepsGoingAfterBadLines) {
  auto answers = RunScript(
      "{\"cmd\":\"frames\",\"n\":3}\n"
      "not json\n"
      "{\"cmd\":\"dance\"}\n"
      "{\"cmd\":\"frames\",\"n\":-1}\n"
      "{\"cmd\":\"key\",\"key\":\"Tab\"}\n"
      "{\"cmd\":\"key\",\"key\":\"A\",\"down\":true}\n"
      "{\"cmd\":\"tap\",\"path\":\"Nowhere/btn\"}\n"
      "{\"cmd\":\"seconds\",\"s\":0.5}\n"
      "{\"cmd\":\"state\"}\n"
      "{\"cmd\":\"quit\"}\n"
      "{\"cmd\":\"state\"}\n");
  // Eleven lines go in and ten answers come out, the one to quit included. This is an ASSERT
  // because the indexes below would run past the end of a shorter vector.
  ASSERT_EQ(answers.size(), 10u);  // nothing is read after quit
  EXPECT_EQ(answers[0]["ok"], true);
  EXPECT_EQ(answers[0]["frame"], 3);
  // In order: text that is not JSON, an unknown command, a negative frame count, a key the driver
  // does not take, and a path that leads to no button.
  for (int bad : {1, 2, 3, 4, 6}) {
    EXPECT_EQ(answers[bad]["ok"], false) << bad;
    EXPECT_TRUE(answers[bad]["error"].is_string()) << bad;
  }
  EXPECT_EQ(answers[5]["ok"], true);
  EXPECT_EQ(answers[7]["ok"], true);
  const json& state = answers[8];
  EXPECT_EQ(state["scene"], "Main");
  // The 3 frames and the 0.5 s, which is 30 frames at 60 a second, make 33 frames or 0.55 s. Time
  // spent on a refused line would show up here.
  EXPECT_NEAR(state["realTime"].get<double>(), 33 / 60.0, 1e-6);
  EXPECT_TRUE(state.contains("gameState"));
  ASSERT_FALSE(state["screens"].empty());
  EXPECT_EQ(state["screens"][0], "UISelectWeek");  // the hub; the new-song notice may follow
  EXPECT_TRUE(state["coins"].is_number_integer());
  EXPECT_EQ(state["skins"]["boyOwned"], json::array({0}));
  EXPECT_TRUE(state["save"].contains("CountdownLuckyDraw"));
  EXPECT_TRUE(state["save"]["NewHotListSongs"].is_array());
  EXPECT_EQ(answers[9]["ok"], true);
}

// The first two lines hold broken UTF-8: bytes that cannot occur in it, then a two-byte lead
// followed by a plain bracket. The next four ask for too much: 18446744073709551615 is the largest
// unsigned 64-bit value and would be -1 if read as signed, 1e300 still fits a double, and 1e400
// does not.
TEST(DriverTest, LinesThatAreNotUtf8OrStepTooFarAreBadLinesNotTheEnd) {
  auto answers = RunScript(
      "{\"cmd\":\"ta\xff\xfe\"}\n"
      "\xc3(\n"
      "{\"cmd\":\"frames\",\"n\":100000000000}\n"
      "{\"cmd\":\"frames\",\"n\":18446744073709551615}\n"
      "{\"cmd\":\"seconds\",\"s\":1e300}\n"
      "{\"cmd\":\"seconds\",\"s\":1e400}\n"
      "{\"cmd\":\"frames\",\"n\":2}\n");
  ASSERT_EQ(answers.size(), 7u);
  for (int bad = 0; bad < 6; ++bad) {
    EXPECT_EQ(answers[bad]["ok"], false) << bad;
    EXPECT_TRUE(answers[bad]["error"].is_string()) << bad;
  }
  EXPECT_EQ(answers[6]["ok"], true);
  // The frame counter stands at the 2 frames of the last line, so none of the six refused lines
  // stepped the game even in part.
  EXPECT_EQ(answers[6]["frame"], 2);
}

TEST(DriverTest, TreeShowsTheSceneAndSongFlagsStartABattle) {
  auto answers =
      RunScript("{\"cmd\":\"tree\"}\n{\"cmd\":\"seconds\",\"s\":6}\n{\"cmd\":\"state\"}\n",
                "--song 0,1,0 --difficulty hard --autoplay");
  ASSERT_EQ(answers.size(), 3u);
  ASSERT_TRUE(answers[0]["roots"].is_array());
  bool sawCanvas = false;
  // Canvas may stand anywhere among the roots, so the loop gathers a yes from any of them instead
  // of relying on an index.
  for (auto& root : answers[0]["roots"]) sawCanvas |= root["name"] == "Canvas";
  EXPECT_TRUE(sawCanvas);
  const json& state = answers[2];
  // The script sends no tap: the --song flag alone must have the battle running, with its music
  // past zero, six seconds after the start.
  EXPECT_EQ(state["gameState"], "Playing");
  EXPECT_EQ(state["song"]["difficulty"], "hard");
  EXPECT_EQ(state["autoplay"], true);
  EXPECT_GT(state["music"].get<double>(), 0.0);
}

TEST(DriverTest, PracticeCommandsSetARateRetryLoopAndRefuseWhatCannotBe) {
  auto answers = RunScript(
      "{\"cmd\":\"rate\",\"rate\":3}\n"
      "{\"cmd\":\"rate\",\"rate\":1.03}\n"
      "{\"cmd\":\"rate\",\"rate\":2.0}\n"
      "{\"cmd\":\"retry\"}\n"
      "{\"cmd\":\"seconds\",\"s\":6}\n"
      "{\"cmd\":\"state\"}\n"
      "{\"cmd\":\"replay\"}\n"
      "{\"cmd\":\"seconds\",\"s\":1}\n"
      "{\"cmd\":\"state\"}\n"
      "{\"cmd\":\"loop\",\"from\":0,\"to\":0.5}\n"
      "{\"cmd\":\"loop\",\"from\":26,\"to\":20}\n"
      "{\"cmd\":\"seconds\",\"s\":12}\n"
      "{\"cmd\":\"state\"}\n"
      "{\"cmd\":\"loop\",\"stop\":true}\n",
      "--song 0,1,0 --autoplay");
  ASSERT_EQ(answers.size(), 14u);
  // Refused are a rate of 3, above the highest of 2.0; 1.03, which is no multiple of 0.05; a
  // replay while the battle is still being played; and a loop of only half a second.
  for (int bad : {0, 1, 6, 9}) {
    EXPECT_EQ(answers[bad]["ok"], false) << bad;
    EXPECT_TRUE(answers[bad]["error"].is_string()) << bad;
  }
  EXPECT_EQ(answers[2]["rate"], 2.0);
  const json& playing = answers[5];
  EXPECT_EQ(playing["gameState"], "Playing");
  // The rate was set before the retry, so this also shows that the restarted battle keeps it.
  EXPECT_EQ(playing["practice"]["rate"], 2.0);
  // A second of real time is two of music.
  EXPECT_NEAR(answers[8]["music"].get<double>() - playing["music"].get<double>(), 2.0, 1e-3);
  EXPECT_EQ(answers[10]["ok"], true);
  const json& looping = answers[12];
  ASSERT_TRUE(looping["practice"].contains("loop"));
  // The loop is about 6 s of music, which takes 3 s at rate 2.0. The 12 s stepped before this
  // answer therefore leave room for at least one whole pass.
  EXPECT_GE(looping["practice"]["loop"]["passes"].get<int>(), 1);
  // Autoplay plays the notes, so a finished pass has to come out at exactly 100.
  EXPECT_DOUBLE_EQ(looping["practice"]["loop"]["lastAccuracy"].get<double>(), 100);
  // The marks came swapped; each snapped to a note near it.
  const double from = looping["practice"]["loop"]["from"], to = looping["practice"]["loop"]["to"];
  EXPECT_LT(from, to);
  // The marks move to notes of the chart, so they are compared with the asked 20 and 26 within 1.5
  // s, not exactly.
  EXPECT_NEAR(from, 20, 1.5);
  EXPECT_NEAR(to, 26, 1.5);
  EXPECT_EQ(answers[13]["ok"], true);

  // --rate: the first battle already plays at it.
  answers = RunScript("{\"cmd\":\"seconds\",\"s\":8}\n{\"cmd\":\"state\"}\n",
                      "--song 0,1,0 --autoplay --rate 0.75");
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1]["practice"]["rate"], 0.75);
  EXPECT_EQ(answers[1]["gameState"], "Playing");
}

TEST(DriverTest, BadFlagsAreRefusedWithAMessage) {
  // popen reads stdout alone, so 2>&1 brings the error message into the pipe. With --frames 1 a
  // run that wrongly accepted the flag would end by itself instead of holding up the test.
  std::string cmd = std::string(TUGBEAT_BINARY) +
                    " --difficulty impossible --song 0,0,0 --headless --frames 1 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[4096];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  EXPECT_NE(pclose(pipe), 0);
  EXPECT_NE(out.find("--difficulty takes easy, normal or hard"), std::string::npos) << out;

  cmd = std::string(TUGBEAT_BINARY) + " --rate 1.03 --headless --frames 1 2>&1";
  pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // Emptied so that the text of the first refusal cannot satisfy the search for the second.
  out.clear();
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  EXPECT_NE(pclose(pipe), 0);
  EXPECT_NE(out.find("--rate takes 0.5 to 2.0 in steps of 0.05, not '1.03'"), std::string::npos)
      << out;

  tugbeat::test::TempDir dir;
  // The file is valid JSON but gives a number where a text is needed, so the refusal must come
  // from the check of the value, not from the parser.
  std::ofstream(dir.path() + "/settings.json") << "{\"store_link\": 7}";
  cmd = std::string(TUGBEAT_BINARY) + " --headless --frames 1 --storage " + dir.path() +
        "/s --settings " + dir.path() + "/settings.json 2>&1";
  pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  out.clear();
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // pclose returns a wait status, in which exit code 2 commonly appears as 512; WEXITSTATUS takes
  // the code out. The two refusals above are checked merely for being nonzero, this one for its
  // exact code.
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 2);
  EXPECT_NE(out.find("--settings: settings file '" + dir.path() +
                     "/settings.json': \"store_link\" must be a text"),
            std::string::npos)
      << out;
}

}  // namespace

namespace {

// A key the driver gives an "at" goes down at that moment of the coming frame, and the judge
// takes the music position of that moment, not of the frame that hears of it.
TEST(DriverTest, AKeyWithAtIsJudgedAtItsMomentInsideTheFrame) {
  tugbeat::test::TempDir dir;
  tugbeat::test::LogCapture quiet;
  std::string error;
  auto options = tugbeat::app::ParseOptions(
      {"--headless", "--scene", "Main", "--storage", dir.path() + "/s", "--sdk", dir.path() + "/x",
       "--song", "0,1,0", "--difficulty", "normal"},
      error);
  // The flags are parsed before this file exists, but it must be written before the Host is built
  // from them. It turns the startup adverts off.
  std::ofstream(dir.path() + "/x") << R"({"startup": {"ads": false}})";
  ASSERT_TRUE(options) << error;
  tugbeat::app::Host host(*options);
  host.Start();
  tugbeat::app::Driver& driver = host.driver();
  Core::GameManager* gm = Core::GameManager::Instance();
  // Steps single frames so as to stop on the first one that is Ready, when the chart can still be
  // exchanged before play. The limit of 1800 frames, 30 s of game time, ends the loop if that
  // state never comes.
  for (int i = 0; i < 60 * 30 && gm->State() != Core::GameState::Ready; ++i)
    driver.Handle(R"({"cmd":"frames","n":1})");
  ASSERT_EQ(gm->State(), Core::GameState::Ready);
  // One note on lane 1 (key S), reaching its target at 3 s (headless nothing is heard late).
  constexpr float kArrival = 3.0f;
  // Replaces the song's whole chart with this note. The timeline counts in beats, not seconds,
  // hence the factor: with a valueBeat of 2, the arrival at 3 s would be written as 6.
  gm->Spawner().SetTimeline(
      {Core::ArrowDataItem(kArrival * gm->Song().configSongData->valueBeat, 1, 0.0f, true)});
  // Stops on the first frame at or after 2.95 s, which is at most one frame later, about 2.967 s.
  // The note is then still 33 to 50 ms away. The EndGame test keeps the loop from running on if
  // the battle ends first.
  while (gm->State() != Core::GameState::EndGame && gm->MusicPosition() < kArrival - 0.05f)
    driver.Handle(R"({"cmd":"frames","n":1})");
  ASSERT_EQ(gm->State(), Core::GameState::Playing);

  // 4 ms into a frame of 16.7: judged 12.7 ms before the frame's own moment.
  constexpr double kAt = 0.004;
  // Read before the frame is stepped, since "at" counts from the start of the coming frame. Adding
  // the seconds directly is right because the music runs at normal rate here.
  const float musicThen = gm->MusicPosition() + static_cast<float>(kAt);
  ASSERT_EQ(driver.Handle(R"({"cmd":"key","key":"S","at":0.004})")["ok"], true);
  driver.Handle(R"({"cmd":"frames","n":1})");
  driver.Handle(R"({"cmd":"key","key":"S","down":false})");
  // Carries the music well past 3 s, so a note the key had failed to hit has time to turn into a
  // miss.
  driver.Handle(R"({"cmd":"seconds","s":0.5})");
  ASSERT_EQ(gm->score().Hits().size(), 1u);
  // The error is negative for an early key, here between about -46 and -29 ms. The tolerance of 1
  // ms is far below the 12.7 ms between the key's moment and the frame's, so judging at the frame
  // would fail.
  EXPECT_NEAR(gm->score().Hits()[0].error, musicThen - kArrival, 0.001f)
      << "judged at the key's moment";
  EXPECT_EQ(gm->Miss(), 0);
  driver.Handle(R"({"cmd":"quit"})");
}

// Starting past the first screen still starts the advert stand-ins: a rewarded button shows
// its advert and pays nothing before it has run, and the banner comes up.
TEST(DriverTest, PastTheFirstScreenTheAdvertsStillRun) {
  auto answers = RunScript(
      "{\"cmd\":\"seconds\",\"s\":1}\n"
      "{\"cmd\":\"tap\",\"path\":\"Canvas/UINotyNewSong/imgPanel/btnClose\"}\n"
      "{\"cmd\":\"seconds\",\"s\":3}\n"
      "{\"cmd\":\"tap\",\"path\":\"Canvas/UISelectWeek/bottomBar/btnLuckyDraw\"}\n"
      "{\"cmd\":\"frames\",\"n\":30}\n"
      "{\"cmd\":\"tap\",\"path\":\"Canvas/UILuckyDraw/btnAds\"}\n"
      "{\"cmd\":\"seconds\",\"s\":1}\n"
      "{\"cmd\":\"state\"}\n");
  ASSERT_EQ(answers.size(), 8u);
  // The taps close the notice, open the lucky draw and press its advert button. Each needs the
  // screen before it to be out of the way, hence the steps between them.
  for (int tap : {1, 3, 5}) EXPECT_EQ(answers[tap]["ok"], true) << answers[tap].dump();
  const json& state = answers[7];
  ASSERT_TRUE(state["advert"].is_object()) << state.dump();
  EXPECT_EQ(state["advert"]["kind"], "rewarded");
  // The storage is new and starts with no coins, so a prize paid too early would show as any other
  // number.
  EXPECT_EQ(state["coins"], 0) << "no prize before the advert has run";
  EXPECT_EQ(state["banner"]["shown"], true);
  EXPECT_EQ(state["consent"]["dialogShown"], false) << "nobody is asked past the first screen";
}

}  // namespace

namespace {

// A touch lands where it is put: on whatever is on top there, as a finger does.
TEST(DriverTest, ATouchPressesWhatIsOnTopAtItsPlace) {
  tugbeat::test::TempDir dir;
  tugbeat::test::LogCapture quiet;
  std::string error;
  auto options = tugbeat::app::ParseOptions(
      {"--headless", "--scene", "Main", "--storage", dir.path() + "/s", "--sdk", dir.path() + "/x"},
      error);
  std::ofstream(dir.path() + "/x") << R"({"startup": {"ads": false}})";
  ASSERT_TRUE(options) << error;
  tugbeat::app::Host host(*options);
  host.Start();
  tugbeat::app::Driver& driver = host.driver();
  auto* ui = Core::UIManager::Instance();
  driver.Handle(R"({"cmd":"frames","n":60})");
  ASSERT_TRUE(ui->IsShown(Core::UIIndex::UILuckyDraw) == false);
  // The headless screen is the canvas' own size, so canvas units are screen pixels here.
  const eng::Vec2 at = eng::ui::ScreenCenter(
      tugbeat::app::Driver::Resolve("Canvas/UISelectWeek/bottomBar/btnLuckyDraw"));
  // The position is worked out once and the same touch sent twice, so what changes between the two
  // results is what lies on top of the button.
  const std::string touch =
      R"({"cmd":"touch","x":)" + std::to_string(at.x) + R"(,"y":)" + std::to_string(at.y) + "}";
  // An "ok" says that the touch was accepted, not that this button got it: the same answer comes
  // back while the notice covers the button.
  EXPECT_EQ(driver.Handle(touch)["ok"], true);
  driver.Handle(R"({"cmd":"frames","n":2})");
  EXPECT_FALSE(ui->IsShown(Core::UIIndex::UILuckyDraw)) << "the hot-song notice is on top";
  EXPECT_EQ(driver.Handle(R"({"cmd":"tap","path":"Canvas/UINotyNewSong/imgPanel/btnClose"})")["ok"],
            true);
  // Half a second of frames for the notice to leave the screen before the same spot is touched
  // again.
  driver.Handle(R"({"cmd":"frames","n":30})");
  EXPECT_EQ(driver.Handle(touch)["ok"], true);
  driver.Handle(R"({"cmd":"frames","n":2})");
  EXPECT_TRUE(ui->IsShown(Core::UIIndex::UILuckyDraw));
  EXPECT_EQ(driver.Handle(R"({"cmd":"touch","x":1})")["error"],
            "\"touch\" needs numbers \"x\" and \"y\" (canvas units)");
  driver.Handle(R"({"cmd":"quit"})");
}

// A crafted chart: a chord of the driver's own notes, hit with two lane keys at its moment.
TEST(DriverTest, NotesMakeTheBattlesChartFromNow) {
  tugbeat::test::TempDir dir;
  tugbeat::test::LogCapture quiet;
  std::string error;
  auto options = tugbeat::app::ParseOptions(
      {"--headless", "--storage", dir.path() + "/s", "--song", "0,1,0"}, error);
  ASSERT_TRUE(options) << error;
  tugbeat::app::Host host(*options);
  host.Start();
  tugbeat::app::Driver& driver = host.driver();
  // Sent straight after Start, before a frame has been stepped, when no battle is running yet.
  EXPECT_EQ(driver.Handle(R"({"cmd":"notes","notes":[]})")["error"], "\"notes\" needs a battle");
  json s;
  // The condition stores the newest state in s before comparing it, so s is current after the
  // loop, whichever way it ends. The limit is 1200 frames, 20 s of game time.
  for (int i = 0; i < 60 * 20 && (s = driver.State())["gameState"] != "Playing"; ++i)
    driver.Handle(R"({"cmd":"frames","n":1})");
  ASSERT_EQ(s["gameState"], "Playing");
  // One command without a list, one with a note on lane 4, which would be a fifth lane as they
  // count from 0, and one with a note that has no time.
  for (const char* bad : {R"({"cmd":"notes"})", R"({"cmd":"notes","notes":[{"at":1,"lane":4}]})",
                          R"({"cmd":"notes","notes":[{"lane":1}]})"})
    EXPECT_EQ(driver.Handle(bad)["ok"], false) << bad;
  // Times are positions in the music, not delays: with the music at 1.2 s, both notes are due at
  // 4.2 s.
  const double at = s["music"].get<double>() + 3;
  // The JSON library reads a braced list of pairs that start with a string as an object, and other
  // lists as arrays. The brace levels here give an object whose "notes" is an array of two
  // objects.
  const json notes = {{"cmd", "notes"},
                      {"notes", {{{"at", at}, {"lane", 0}}, {{"at", at}, {"lane", 2}}}}};
  ASSERT_EQ(driver.Handle(notes.dump())["ok"], true);
  // Stops when the chord is at most one frame away, because the keys below carry no "at" and go
  // down with the next frame.
  while (driver.State()["music"].get<double>() < at - 1.0 / 60)
    driver.Handle(R"({"cmd":"frames","n":1})");
  // A plays lane 0 and W lane 2. Both lines are sent before a frame is stepped, so the two keys
  // fall in the same frame. Without "down" a key counts as pressed.
  for (const char* key : {"A", "W"}) driver.Handle(json{{"cmd", "key"}, {"key", key}}.dump());
  driver.Handle(R"({"cmd":"frames","n":3})");
  s = driver.State();
  EXPECT_EQ(s["combo"], 2) << "both notes of the chord";
  EXPECT_EQ(s["misses"], 0) << "and no other note in the way";
  driver.Handle(R"({"cmd":"quit"})");
}

}  // namespace

namespace {

// Without --scene the game opens on the first screen, asks for consent on a first run, shows
// the app-open advert, and reaches the song list with the banner at the bottom.
TEST(DriverStartupTest, TheFirstScreenAsksForConsentThenOpensTheGameWithTheBanner) {
  tugbeat::test::TempDir dir;
  const std::string file = dir.path() + "/script.jsonl";
  std::ofstream(file) << "{\"cmd\":\"state\"}\n{\"cmd\":\"seconds\",\"s\":3}\n{\"cmd\":\"state\"}\n"
                         "{\"cmd\":\"tap\",\"path\":\"ConsentDialog/imgPanel/btnYes\"}\n"
                         "{\"cmd\":\"seconds\",\"s\":4}\n{\"cmd\":\"state\"}\n"
                         "{\"cmd\":\"tap\",\"path\":\"HouseAd/btnClose\"}\n"
                         "{\"cmd\":\"seconds\",\"s\":1}\n{\"cmd\":\"state\"}\n";
  // Builds its own command because RunScript passes --scene Main, which skips the screen tested
  // here.
  std::string cmd = std::string(TUGBEAT_BINARY) + " --headless --storage " + dir.path() +
                    "/s --script " + file + " 2>/dev/null";
  FILE* pipe = popen(cmd.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<json> answers;
  // The loop takes what one fgets returns as a whole answer, so an answer must stay below the size
  // of this buffer.
  char buffer[1 << 16];
  while (fgets(buffer, sizeof buffer, pipe)) answers.push_back(json::parse(buffer, nullptr, false));
  EXPECT_EQ(pclose(pipe), 0);
  ASSERT_EQ(answers.size(), 9u);
  EXPECT_EQ(answers[0]["scene"], "Preload");
  EXPECT_TRUE(answers[0]["startup"]["step"].is_string());
  const json& asking = answers[2];
  EXPECT_EQ(asking["scene"], "Preload");
  EXPECT_EQ(asking["consent"]["dialogShown"], true);
  // Game time is stopped, yet "seconds" commands go on stepping frames, so the tap on the dialog's
  // button can still be handled.
  EXPECT_EQ(asking["timeScale"], 0.0) << "the clock stands still while the dialog is up";
  EXPECT_EQ(asking["dialogs"], json::array({"ConsentDialog"}));
  EXPECT_EQ(answers[3]["ok"], true) << answers[3].dump();
  const json& advert = answers[5];
  EXPECT_EQ(advert["scene"], "Preload");
  EXPECT_EQ(advert["advert"]["kind"], "app_open");
  // The script closes the advert with its next line, so the advert must have become closable
  // within the 4 s stepped after the consent.
  EXPECT_EQ(advert["advert"]["closable"], true);
  EXPECT_EQ(answers[6]["ok"], true) << answers[6].dump();
  const json& done = answers[8];
  EXPECT_TRUE(done["advert"].is_null());
  EXPECT_EQ(done["scene"], "Main");
  EXPECT_EQ(done["startup"]["step"], "Done");
  EXPECT_EQ(done["consent"]["accept"], 1);
  EXPECT_EQ(done["banner"]["shown"], true);
  EXPECT_EQ(done["banner"]["position"], "bottom");
  EXPECT_EQ(done["screens"][0], "UISelectWeek");
}

}  // namespace

namespace {

// A songs folder given with --songs: the driver's state lists its songs, charts and refusals,
// and its cards start the songs, which --autoplay plays to the end.
TEST(DriverTest, ImportedSongsAreListedAndStartFromTheirCards) {
  tugbeat::test::TempDir dir;
  tugbeat::test::LogCapture quiet;
  // The folder and its archive are in place before the Host starts, so the songs can be found at
  // startup.
  std::filesystem::create_directories(dir.path() + "/songs");
  tugbeat::test::WriteBeatmapArchive(dir.path() + "/songs/Lamp.osz");
  std::string error;
  std::ofstream(dir.path() + "/x") << R"({"startup": {"ads": false}})";
  auto options = tugbeat::app::ParseOptions(
      {"--headless", "--scene", "Main", "--storage", dir.path() + "/s", "--sdk", dir.path() + "/x",
       "--songs", dir.path() + "/songs", "--autoplay"},
      error);
  ASSERT_TRUE(options) << error;
  tugbeat::app::Host host(*options);
  host.Start();
  tugbeat::app::Driver& driver = host.driver();
  driver.Handle(R"({"cmd":"frames","n":60})");
  const json listed = driver.Handle(R"({"cmd":"state"})")["mySongs"];
  // One entry per map of the archive.
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(listed[0]["title"], "Lamp");
  ASSERT_EQ(listed[0]["charts"].size(), 1u);
  EXPECT_EQ(listed[0]["charts"][0]["name"], "4K Normal");
  EXPECT_EQ(listed[0]["charts"][0]["notes"], 9);
  // A map that cannot be played keeps its entry in the list, without charts and with the reason,
  // so the player can be told why.
  EXPECT_TRUE(listed[1]["charts"].empty());
  ASSERT_EQ(listed[1]["refused"].size(), 1u);
  EXPECT_EQ(listed[1]["refused"][0]["reason"], "7 keys: only maps of up to 4 keys play");

  for (const char* path :
       {"Canvas/UINotyNewSong/imgPanel/btnClose", "Canvas/UISelectWeek/topBar/btnMySongs",
        "Canvas/UISelectWeek/listSongs/Content/SongItem0/goPlay/btnPlay"})
    EXPECT_EQ(driver.Handle(std::string(R"({"cmd":"tap","path":")") + path + "\"}").dump(),
              R"({"ok":true})");
  // The taps above went out with no frames between them. The 15 s that follow must cover the whole
  // short song up to its end screen.
  driver.Handle(R"({"cmd":"seconds","s":15})");
  const json state = driver.Handle(R"({"cmd":"state"})");
  EXPECT_EQ(state["gameState"], "EndGame");
  // The card tapped was the first of the list on show, so this name proves that the list had
  // changed to the imported songs before the play button was pressed.
  EXPECT_EQ(state["song"]["name"], "Lamp");
  EXPECT_EQ(state["misses"], 0);
  driver.Handle(R"({"cmd":"quit"})");
}

}  // namespace
