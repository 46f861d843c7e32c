#include "sdk/link_opener_standin.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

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

// A file:// address is the game's own page (the privacy policy) only when it names a regular
// file inside the packaged assets, after links and ".." are resolved.
bool IsPackagedPage(std::string_view url) {
  constexpr std::string_view kFile = "file://";
  if (url.substr(0, kFile.size()) != kFile || eng::Resources::Root().empty()) return false;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path page = fs::canonical(fs::path(url.substr(kFile.size())), ec);
  if (ec || !fs::is_regular_file(page, ec)) return false;
  const fs::path root = fs::canonical(eng::Resources::Root(), ec);
  if (ec) return false;
  auto [r, p] = std::mismatch(root.begin(), root.end(), page.begin(), page.end());
  return r == root.end();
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
  // pages, the store page and the game's own packaged pages go out. An address starting with '-'
  // would be an option.
  const std::string scheme = SchemeOf(url);
  const bool allowed = scheme == "http" || scheme == "https" ||
                       (!scheme.empty() && scheme == standIn.storeScheme) || IsPackagedPage(url);
  if (!allowed || url.front() == '-') {
    eng::Debug::LogWarning("OpenURL: refused the address '" + std::string(url) + "'");
    return false;
  }
  standIn.opened.emplace_back(url);
  if (!standIn.useSystemOpener) return true;
  return LaunchDetached(standIn.systemOpener, std::string(url));
}

}  // namespace links
