// The in-memory GET against a server of the test's own on 127.0.0.1: a body past the cap, a
// redirect loop and a server that never answers all end in a failure within the limits.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "sdk/http_curl.h"
#include "support/engine_fixture.h"
#include "support/loopback_server.h"

namespace tugbeat::test {
namespace {

using Behaviour = LoopbackServer::Behaviour;

class HttpMemoryGetTest : public EngineTest {
 protected:
  HttpMemoryGetTest() : server_(std::string(TUGBEAT_TEST_BUNDLES) + "/Android") {
    client_.SetDownloadLimits(
        {.connectSeconds = 2, .stallSeconds = 1, .totalSeconds = 4, .memoryBytes = 64 << 10});
  }
  /// The answer to a GET of `path`, within `seconds` of real time (frames drain the answers).
  std::optional<http::Response> Fetch(const std::string& path, double seconds = 10) {
    std::optional<http::Response> got;
    auto request =
        client_.Get(server_.Base() + path, nullptr, [&](const http::Response& r) { got = r; });
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!got && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Frames(1);
    }
    return got;
  }

  LoopbackServer server_;
  http::CurlClient client_;
};

TEST_F(HttpMemoryGetTest, ASmallBodyArrivesWhole) {
  auto r = Fetch("bodega");
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->ok) << r->error;
  EXPECT_FALSE(r->body.empty());
}

TEST_F(HttpMemoryGetTest, HostileServersFailWithinTheLimits) {
  struct Case {
    const char* name;
    Behaviour behaviour;
    const char* error;  // a part of the reason
  } cases[] = {{"endless", Behaviour::Endless, "larger than 65536 bytes"},
               {"redirectLoop", Behaviour::RedirectLoop, "redirect"},
               {"hanging", Behaviour::Hang, "imeout"}};
  for (const Case& c : cases) {
    server_.On("/bodega", c.behaviour);
    auto r = Fetch("bodega");
    ASSERT_TRUE(r) << c.name << ": no answer within the limits";
    EXPECT_FALSE(r->ok) << c.name;
    EXPECT_TRUE(r->body.empty()) << c.name;
    EXPECT_NE(r->error.find(c.error), std::string::npos) << c.name << ": " << r->error;
  }
}

}  // namespace
}  // namespace tugbeat::test
