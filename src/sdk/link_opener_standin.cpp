#include "sdk/link_opener_standin.h"

#include "platform/engine/log.h"

namespace links {

LinkOpenerStandIn& LinkOpenerStandIn::Current() {
  return eng::Runtime::Current().Service<LinkOpenerStandIn>();
}

bool OpenURL(std::string_view url) {
  // An address starting with '-' would reach the opener as an option.
  if (url.empty() || url.front() == '-') {
    eng::Debug::LogWarning("OpenURL: refused the address '" + std::string(url) + "'");
    return false;
  }
  auto& standIn = LinkOpenerStandIn::Current();
  standIn.opened.emplace_back(url);
  if (!standIn.useSystemOpener) return true;
  return LaunchDetached(standIn.systemOpener, std::string(url));
}

}  // namespace links
