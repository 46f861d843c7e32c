#pragma once
// Paths that come from content (catalogue fields, bundle lists, add-on records) are relative
// to a root the game chooses: the assets folder or the bundle cache. They are folded here
// before use, so none can name a file outside its root.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng::paths {

/// `path` with empty and "." segments dropped and ".." folded, as a relative path ("a/b");
/// nothing when it climbs above its root or holds a NUL byte. Leading slashes are ignored:
/// "/inst-X" names "inst-X" under the root.
inline std::optional<std::string> Contained(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (at <= path.size()) {
    size_t slash = path.find('/', at);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view part = path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out;
  for (const auto& p : parts) {
    if (!out.empty()) out += '/';
    out += p;
  }
  // A trailing slash names a folder; keep it so "LevelCustom/" stays a folder.
  if (!out.empty() && !path.empty() && path.back() == '/') out += '/';
  return out;
}

}  // namespace eng::paths
