// What a developer or player sees of the analytics queue from the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/analytics.h"
#include "platform/engine/runtime.h"
#include "sdk/event_pipeline.h"
#include "support/engine_fixture.h"

namespace {

// Runs the built command-line binary through a shell and checks the text it prints about the
// analytics queue. The first test queues events from a runtime inside the test process, then has
// the binary list the same temporary folder, which is all the two share. The second drives a
// headless run with a small script and reads its state report. Arguments reach the shell unquoted,
// so redirections work in them, and a space in a path would split it.
std::string RunTugbeatCli(const std::string& args) {
  const std::string cmd = std::string(TUGBEAT_BINARY) + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  pclose(pipe);
  return out;
}

TEST(QueuedEventsTest, EventsListsWhatAnOfflineRunKept) {
  tugbeat::test::TempDir dir;
  EXPECT_NE(RunTugbeatCli("--events --storage " + dir.path()).find("no events queued"),
            std::string::npos);
  {
    eng::RuntimeOptions o;
    o.storageDir = dir.path();
    eng::Runtime rt(o);
    analytics::LogEvent("level_engage", {{"Level", "Tutorial \"1\""}, {"Result", "Win"}});
    analytics::SetUserProperty("days_playing", "3");
  }
  const std::string out = RunTugbeatCli("--events --storage " + dir.path());
  EXPECT_NE(out.find(R"("name":"level_engage","at":)"), std::string::npos) << out;
  EXPECT_NE(out.find(R"("params":{"Level":"Tutorial \"1\"","Result":"Win"})"), std::string::npos)
      << out;
  EXPECT_NE(out.find(R"("type":"user_property","name":"days_playing")"), std::string::npos) << out;
  EXPECT_NE(out.find("2 events queued"), std::string::npos) << out;
}

// The start-up fetches the document given with --config-url and puts it in force.
TEST(QueuedEventsTest, StateShowsTheQueueAndTheRemoteValuesInForce) {
  tugbeat::test::TempDir dir;
  const std::string doc = dir.path() + "/remote.json";
  std::ofstream(doc) << R"({"ad_capping_time":30,"popup_rate_us_level":"2,4"})";
  const std::string out =
      RunTugbeatCli("--headless --storage " + dir.path() + "/s --config-url file://" + doc +
                    " --script /dev/stdin <<'EOF'\n" + R"({"cmd":"seconds","s":10})" + "\n" +
                    R"({"cmd":"state"})" + "\nEOF");
  // The one entry queued is the "days_playing" property, sent once the document was in.
  EXPECT_NE(out.find(R"("analytics":{"dropped":0,"queued":1,"ready":true})"), std::string::npos)
      << out;
  EXPECT_NE(
      out.find(
          R"("remote":{"ad_capping_time":30,"inters_start_level":2,"popup_rate_us_level":[2,4],)"),
      std::string::npos)
      << out;
}

// Without --config-url the packaged document is the remote one: at most one interstitial a
// minute.
TEST(QueuedEventsTest, ThePackagedRemoteDocumentCapsInterstitialsAtOneAMinute) {
  tugbeat::test::TempDir dir;
  const std::string out =
      RunTugbeatCli("--headless --storage " + dir.path() + " --script /dev/stdin <<'EOF'\n" +
                    R"({"cmd":"seconds","s":10})" + "\n" + R"({"cmd":"state"})" + "\nEOF");
  EXPECT_NE(out.find(R"("remote":{"ad_capping_time":60,)"), std::string::npos) << out;
}

}  // namespace
