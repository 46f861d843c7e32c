// The desktop network check: a listening loopback port is reachable, a closed one is not;
// only http(s) addresses are probed.
#include "sdk/reachability_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using sdk::ReachabilityProbe;

// The test makes its own listener, so it needs neither an outside network nor a fixed port number.
TEST(ReachabilityProbe, ConnectsOnlyWhereSomethingListens) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in addr is still zero, which lets the kernel pick a free one. getsockname then reads
  // the chosen number back, in network byte order.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(fd, 4), 0);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  const int port = ntohs(addr.sin_port);
  EXPECT_TRUE(ReachabilityProbe::Reachable("127.0.0.1", port, 1000));
  // With the listener gone the same port refuses connections, so the two calls differ in nothing
  // but whether something listens.
  close(fd);
  EXPECT_FALSE(ReachabilityProbe::Reachable("127.0.0.1", port, 1000));
}

TEST(ReachabilityProbe, TakesTheHostAndPortOfHttpAddressesOnly) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
  } cases[] = {
      {"http://127.0.0.1:8123/Android/", true, "127.0.0.1", 8123},
      {"https://cdn.tugbeat.example/x", true, "cdn.tugbeat.example", 443},
      {"http://[::1]:9000/", true, "::1", 9000},
      {"file:///tmp/bundles", false, "", 0},
      {"http://:80/", false, "", 0},
  };
  // The cases pin three rules: https without a port gives 443, the brackets around an IPv6 host
  // are dropped, and a port without a host is refused.
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(ReachabilityProbe::HostOf(c.url, host, port), c.ok) << c.url;
    // For a refused address host and port are not compared, so callers should go by the return
    // value.
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.url;
      EXPECT_EQ(port, c.port) << c.url;
    }
  }
}

}  // namespace
