/*
 * Opens an archive as an asset bundle and collects the text of its .osu entries. The first failed
 * check refuses the whole archive: the entry count comes first, then the names, then the bundle's
 * own verification, so no map is loaded before all three have passed.
 */
#include "content/import/map_archive.h"

#include <cctype>

#include "platform/engine/resources.h"

namespace Core::Import {

bool EntryNameStaysInside(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
      name.find('\0') != std::string::npos)
    return false;
  if (name.size() >= 2 && name[1] == ':') return false;
  size_t at = 0;
  // Goes part by part between slashes: "a/../b" is refused at its second part, while "a..b/c"
  // passes.
  while (at <= name.size()) {
    size_t slash = name.find('/', at);
    if (slash == std::string::npos) slash = name.size();
    if (name.compare(at, slash - at, "..") == 0 && slash - at == 2) return false;
    at = slash + 1;
  }
  return true;
}

MapArchive OpenMapArchive(const std::string& file) {
  MapArchive archive;
  auto fail = [&](std::string why) {
    // Drops what was gathered, so a failure midway leaves neither entries nor maps beside the
    // error.
    archive = {};
    archive.error = std::move(why);
    return archive;
  };
  auto bundle = eng::AssetBundle::LoadFromFile(file);
  if (!bundle) return fail("not a readable archive");
  archive.entries = bundle->GetAllAssetNames();
  if (archive.entries.size() > kMaxArchiveEntries)
    return fail("the archive holds " + std::to_string(archive.entries.size()) +
                " entries, more than " + std::to_string(kMaxArchiveEntries));
  for (const std::string& name : archive.entries)
    if (!EntryNameStaysInside(name)) return fail(name + ": the name leaves the song's folder");
  // Links, sizes that lie and damaged data: the bundles' own checks.
  std::string why;
  if (!bundle->VerifyEntries(why)) return fail(why);
  for (const std::string& name : archive.entries) {
    // Only a copy is lower-cased for the test; the entry is loaded under its own spelling.
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!lower.ends_with(".osu")) continue;
    auto text = bundle->LoadAsset<eng::TextAsset>(name);
    if (!text) return fail(name + ": cannot be read");
    archive.maps.emplace_back(name, text->text);
  }
  if (archive.maps.empty()) return fail("the archive holds no beatmap (.osu)");
  return archive;
}

}  // namespace Core::Import
