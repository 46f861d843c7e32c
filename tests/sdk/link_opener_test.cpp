#include "platform/link_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "sdk/link_opener_standin.h"
#include "support/engine_fixture.h"

namespace {

using links::LinkOpenerStandIn;

class LinkOpenerTest : public tugbeat::test::EngineTest {
 protected:
  tugbeat::test::LogCapture logs;
};

TEST_F(LinkOpenerTest, HeadlessRunsRecordEachAddressInOrder) {
  EXPECT_TRUE(links::OpenURL("market://details?id=com.example.tugbeat"));
  EXPECT_TRUE(links::OpenURL("market://details?id=com.example.tugbeat"));
  EXPECT_EQ(LinkOpenerStandIn::Current().opened,
            (std::vector<std::string>{"market://details?id=com.example.tugbeat",
                                      "market://details?id=com.example.tugbeat"}));
}

// An opener would take a leading dash for an option, not an address. A refusal has three visible
// effects: false is returned, nothing is recorded, and the log says so.
TEST_F(LinkOpenerTest, RefusesAddressesTheOpenerWouldMisread) {
  EXPECT_FALSE(links::OpenURL(""));
  EXPECT_FALSE(links::OpenURL("--help"));
  EXPECT_TRUE(LinkOpenerStandIn::Current().opened.empty());
  EXPECT_TRUE(logs.Contains("refused"));
}

TEST_F(LinkOpenerTest, TheDesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  auto& standIn = LinkOpenerStandIn::Current();
  standIn.useSystemOpener = true;
  // `touch` stands in for xdg-open: the file it makes is named by the argument it got, so an
  // address with spaces and shell characters must arrive unsplit and unexpanded.
  standIn.systemOpener = "touch";
  const std::string address = storage_.path() + "/a b;$(echo x)";
  ASSERT_TRUE(links::OpenURL(address));
  // The opener is a separate process, so its file may appear after OpenURL has returned. The wait
  // gives up after 200 polls of 10 ms, about two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(address); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(address));
  // Splitting the address at its space would have made a file named a here.
  EXPECT_FALSE(std::filesystem::exists(storage_.path() + "/a"));

  standIn.systemOpener = "tugbeat-no-such-opener";
  EXPECT_FALSE(links::OpenURL("https://example.com/"));
  EXPECT_TRUE(logs.Contains("could not run tugbeat-no-such-opener"));
}

}  // namespace
