#include "platform/link_opener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "framework/build_settings.h"
#include "platform/engine/app.h"
#include "platform/engine/resources.h"
#include "sdk/link_opener_standin.h"
#include "support/engine_fixture.h"

namespace {

using Kestrune::BuildSettings;
using links::LinkOpenerStandIn;

class LinkOpenerTest : public tugbeat::test::EngineTest {
 protected:
  tugbeat::test::LogCapture logs;
};

TEST_F(LinkOpenerTest, HeadlessRunsRecordEachAddressInOrder) {
  const std::string store = BuildSettings::Get(BuildSettings::kStoreLink);
  ASSERT_EQ(store.rfind("market://", 0), 0u) << "the packaged store link uses the store's scheme";
  EXPECT_TRUE(links::OpenURL(store));
  EXPECT_TRUE(links::OpenURL("https://www.tugbeat.example/privacy"));
  EXPECT_TRUE(links::OpenURL("HTTP://www.tugbeat.example/"));
  EXPECT_EQ(LinkOpenerStandIn::Current().opened,
            (std::vector<std::string>{store, "https://www.tugbeat.example/privacy",
                                      "HTTP://www.tugbeat.example/"}));
}

// Only web pages and the store's own scheme go out: the system's opener would hand a file to
// its program, or a script address to a browser.
TEST_F(LinkOpenerTest, RefusesEveryOtherSchemeAndAddressesTheOpenerWouldMisread) {
  const char* refused[] = {"",
                           "--help",
                           "file:///etc/passwd",
                           "javascript:alert(1)",
                           "JavaScript:alert(1)",
                           "data:text/html,<script>x</script>",
                           "/etc/passwd",
                           "market://details?id=x",  // no settings have named the store yet
                           "itms-apps://x"};
  for (const char* url : refused) EXPECT_FALSE(links::OpenURL(url)) << url;
  // A settings file cannot make a file address a store link.
  BuildSettings::Override({{BuildSettings::kStoreLink, "file:///etc/passwd"}});
  EXPECT_FALSE(links::OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(links::OpenURL("market://details?id=x")) << "the packaged scheme is replaced too";
  BuildSettings::Override({{BuildSettings::kStoreLink, "itms-apps://apps.example/id1"}});
  EXPECT_TRUE(links::OpenURL("itms-apps://apps.example/id1"));
  EXPECT_EQ(LinkOpenerStandIn::Current().opened,
            (std::vector<std::string>{"itms-apps://apps.example/id1"}));
  EXPECT_TRUE(logs.Contains("OpenURL: refused the address 'file:///etc/passwd'"));
}

// The game's own pages (the privacy policy) ship among the packaged assets and open as files;
// a file address that climbs out of them, or names a folder, stays refused.
TEST_F(LinkOpenerTest, FileAddressesOpenOnlyPagesInsideThePackagedAssets) {
  namespace fs = std::filesystem;
  const fs::path root = fs::canonical(eng::Resources::Root());
  ASSERT_TRUE(fs::is_regular_file(root / "Docs" / "privacy-policy.html"));
  EXPECT_TRUE(links::OpenURL("file://" + (root / "Docs" / "privacy-policy.html").string()));
  const fs::path outside = fs::path(eng::Application::persistentDataPath()) / "page.html";
  std::ofstream(outside) << "<p>not ours</p>";
  EXPECT_FALSE(links::OpenURL("file://" + (root / fs::relative(outside, root)).string()));
  EXPECT_FALSE(links::OpenURL("file://" + root.string()));
  EXPECT_EQ(LinkOpenerStandIn::Current().opened.size(), 1u);
}

TEST_F(LinkOpenerTest, TheDesktopOpenerGetsTheAddressAsOneArgumentWithoutAShell) {
  auto& standIn = LinkOpenerStandIn::Current();
  standIn.useSystemOpener = true;
  // A script stands in for xdg-open and writes down the arguments it got, so an address with
  // spaces and shell characters must arrive as one argument, unsplit and unexpanded.
  const std::string opener = storage_.path() + "/opener";
  const std::string got = storage_.path() + "/got";
  {
    std::ofstream out(opener);
    out << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << got << ".tmp' && mv '" << got << ".tmp' '" << got
        << "'\n";
  }
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  standIn.systemOpener = opener;
  const std::string address = "https://example.com/a b;$(echo x)";
  ASSERT_TRUE(links::OpenURL(address));
  for (int i = 0; i < 200 && !std::filesystem::exists(got); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(got);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), address + "|");

  standIn.systemOpener = "tugbeat-no-such-opener";
  EXPECT_FALSE(links::OpenURL("https://example.com/"));
  EXPECT_TRUE(logs.Contains("could not run tugbeat-no-such-opener"));
}

}  // namespace
