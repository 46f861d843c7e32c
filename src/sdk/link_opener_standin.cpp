#include "sdk/link_opener_standin.h"

#include <cctype>
#include <string>

#include "platform/engine/log.h"

namespace links {

LinkOpenerStandIn& LinkOpenerStandIn::Current() {
  return eng::Runtime::Current().Service<LinkOpenerStandIn>();
}

namespace {

// The scheme in lower case, or "" when the address has none.
std::string SchemeOf(std::string_view url) {
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return "";
  std::string scheme;
  for (char c : url.substr(0, colon)) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

}  // namespace

void AllowStoreLink(std::string_view storeLink) {
  const std::string scheme = SchemeOf(storeLink);
  LinkOpenerStandIn::Current().storeScheme =
      scheme == "market" || scheme == "itms-apps" ? scheme : "";
}

bool OpenURL(std::string_view url) {
  auto& standIn = LinkOpenerStandIn::Current();
  // The opener would hand a file, a script or any registered handler its address: only web
  // pages and the store page go out. An address starting with '-' would be an option.
  const std::string scheme = SchemeOf(url);
  const bool allowed =
      scheme == "http" || scheme == "https" || (!scheme.empty() && scheme == standIn.storeScheme);
  if (!allowed || url.front() == '-') {
    eng::Debug::LogWarning("OpenURL: refused the address '" + std::string(url) + "'");
    return false;
  }
  standIn.opened.emplace_back(url);
  if (!standIn.useSystemOpener) return true;
  return LaunchDetached(standIn.systemOpener, std::string(url));
}

}  // namespace links
