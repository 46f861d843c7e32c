#pragma once
// The link opener stand-in: every address the game opens is recorded; the desktop backend
// also hands it to the system's opener (xdg-open), without a shell.
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/link_opener.h"

namespace links {

class LinkOpenerStandIn : public eng::RuntimeService {
 public:
  static LinkOpenerStandIn& Current();
  /// Addresses accepted so far, in order.
  std::vector<std::string> opened;
  /// Set by the desktop host: also launch the system's opener.
  bool useSystemOpener = false;
  /// The program that opens addresses on the desktop.
  std::string systemOpener = "xdg-open";
  /// A store's scheme the build's settings use ("market"), besides http and https.
  std::string storeScheme;
};

/// Starts `program url` detached from the game (no shell, no waiting on the opener).
/// False when it could not be started.
bool LaunchDetached(const std::string& program, const std::string& url);

}  // namespace links
