/*
 * Searches a folder for step files, key-mode maps and archives, and turns them into ImportedSong
 * records; a source that cannot be read becomes a record carrying an error, so the rest still
 * import. ImportFolder picks and sorts the files, and ImportFile takes each through its converted
 * copy or through ReadFile, which runs the reader for the extension and looks for the music. With
 * the cache on, the bytes are hashed first, and a reader runs only when no copy with that hash
 * yields songs. ImportReport separately turns the records into text.
 */
#include "content/import/folder_import.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "content/import/chart_cache.h"
#include "content/import/chart_key.h"
#include "content/import/map_archive.h"
#include "content/import/osu_map_reader.h"
#include "content/import/step_chart_reader.h"

namespace Core::Import {

namespace fs = std::filesystem;

namespace {

std::string LowerExtension(const fs::path& p) {
  std::string e = p.extension().string();
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 can be.
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e;
}

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first because std::equal is given no end for b and would read past a
  // shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

/// The music named by the song among `names` (paths relative to the chart's folder), letter
/// case aside: the files are often written on systems that ignore it.
std::string FindMusic(const ImportedSong& song, const std::vector<std::string>& names) {
  if (song.music.empty()) return {};
  // Returns the name as the folder spells it, not as the chart does: for "Song.OGG" in the chart
  // and "song.ogg" on disk it gives "song.ogg", which also opens where letter case counts.
  for (const std::string& n : names)
    if (SameName(n, song.music)) return n;
  return {};
}

std::vector<std::string> FolderNames(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the listing quietly with the names found so far; at worst the song gets no music
  // path.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

ImportedSong Unreadable(const std::string& file, std::string why) {
  ImportedSong song;
  song.file = file;
  song.error = std::move(why);
  return song;
}

/// The file's bytes, or nothing with `why` set.
std::optional<std::string> ReadBytes(const fs::path& p, std::string& why, uintmax_t limit) {
  std::error_code ec;
  // The size is checked before reading, so an oversized file is never loaded into memory.
  const uintmax_t size = fs::file_size(p, ec);
  if (ec) {
    why = "cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size > limit) {
    // Shifting by 20 divides by 1048576: a limit of 8388608 bytes is shown as 8 MB.
    why = "the file is larger than " + std::to_string(limit >> 20) + " MB";
    return std::nullopt;
  }
  std::ifstream in(p, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  // A failed open also ends up here: it sets the fail state without end-of-file, and the read
  // above then yields no text.
  if (!in.good() && !in.eof()) {
    why = "cannot be read";
    return std::nullopt;
  }
  return text;
}

std::optional<std::string> ReadText(const fs::path& p, std::string& why) {
  return ReadBytes(p, why, kMaxChartFileBytes);
}

std::optional<std::string> ReadArchiveBytes(const fs::path& p, std::string& why) {
  return ReadBytes(p, why, kMaxArchiveFileBytes);
}

// `text` may be null only for an archive, which is opened by its path; the other formats
// dereference it.
void ReadFile(const fs::path& p, const std::string* text, std::vector<ImportedSong>& out) {
  const std::string ext = LowerExtension(p), name = p.string();
  if (ext == ".osz" || ext == ".zip") {
    MapArchive archive = OpenMapArchive(name);
    if (!archive.error.empty()) {
      out.push_back(Unreadable(name, archive.error));
      return;
    }
    for (auto& [entry, mapText] : archive.maps) {
      // The entry name is part of the song's file name, which keeps the maps of one archive apart;
      // the converted copy finds a song's saved offset by that name.
      ImportedSong song = ReadManiaMap(mapText, name + ":" + entry);
      // Names inside an archive are relative to the map's own folder in it.
      const size_t slash = entry.rfind('/');
      // For the entry "a/b.osu" the folder is "a/": "a/c.mp3" is offered as "c.mp3", while
      // "a/x/d.mp3" is left out because another slash follows. A map at the top level has an empty
      // folder and sees only names without a slash.
      const std::string folder = slash == std::string::npos ? "" : entry.substr(0, slash + 1);
      std::vector<std::string> here;
      for (const std::string& e : archive.entries)
        if (e.starts_with(folder) && e.find('/', folder.size()) == std::string::npos)
          here.push_back(e.substr(folder.size()));
      if (auto found = FindMusic(song, here); !found.empty())
        song.musicPath = name + ":" + folder + found;
      out.push_back(std::move(song));
    }
    return;
  }
  ImportedSong song =
      ext == ".osu" ? ReadManiaMap(*text, name) : ReadStepFile(*text, ext == ".ssc", name);
  if (auto found = FindMusic(song, FolderNames(p.parent_path())); !found.empty())
    song.musicPath = (p.parent_path() / found).string();
  out.push_back(std::move(song));
}

void ImportFile(const fs::path& p, bool useCache, std::vector<ImportedSong>& out) {
  const std::string ext = LowerExtension(p), name = p.string();
  const bool archive = ext == ".osz" || ext == ".zip";
  std::string why;
  std::optional<std::string> bytes;
  // Without the cache an archive needs no bytes here, since there is nothing to hash and ReadFile
  // opens it by path.
  if (!archive || useCache) {
    // An archive is hashed whole (its clip too): any change in it reads it again.
    bytes = archive ? ReadArchiveBytes(p, why) : ReadText(p, why);
    if (!bytes) {
      out.push_back(Unreadable(name, why));
      return;
    }
  }
  std::vector<ImportedSong> songs;
  const std::string hash = useCache ? HashHex(*bytes) : std::string();
  if (useCache)
    if (auto kept = LoadCachedSongs(name, hash)) songs = std::move(*kept);
  // Also true when a matching copy holds no songs, so such a file is read again.
  if (songs.empty()) {
    ReadFile(p, bytes ? &*bytes : nullptr, songs);
    // Must come before the songs are handed on, because it also writes the player's kept offsets
    // into them. A failed store is ignored: the songs are already in memory.
    if (useCache) StoreCachedSongs(name, hash, songs);
  }
  for (ImportedSong& s : songs) {
    // The converted copy does not hold sourcePath, so it is set here for kept and freshly read
    // songs alike.
    s.sourcePath = name;
    out.push_back(std::move(s));
  }
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

const char* SourceName(SourceKind k) {
  // There is no default case, so a compiler can warn when a new SourceKind has no name here.
  switch (k) {
    case SourceKind::StepFile:
      return "step file";
    case SourceKind::StepFileNew:
      return "step file (new format)";
    case SourceKind::ManiaMap:
      return "key-mode beatmap";
  }
  return "";
}

}  // namespace

std::vector<ImportedSong> ImportFolder(const std::string& dir, bool useCache) {
  std::vector<ImportedSong> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    out.push_back(Unreadable(dir, "no such folder"));
    return out;
  }
  std::vector<fs::path> files;
  // Songs/<pack>/<song>/<file> is the deepest layout; links are not followed.
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    // Entries directly in `dir` have depth 0, so with the Songs folder as `dir` a song's files are
    // at depth 2, the last level taken.
    if (it.depth() > 2) {
      it.disable_recursion_pending();
      continue;
    }
    // Kept apart from ec, which ends the walk: one entry that cannot be examined must not stop the
    // others from being found.
    std::error_code fileEc;
    if (!it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
    const std::string ext = LowerExtension(it->path());
    if (ext == ".sm" || ext == ".ssc" || ext == ".osu" || ext == ".osz" || ext == ".zip")
      files.push_back(it->path());
  }
  // The files found before the error are still imported; this record just comes ahead of them.
  if (ec) out.push_back(Unreadable(dir, "the folder cannot be listed (" + ec.message() + ")"));
  // Directory order is unspecified; sorting gives the same order of songs on each run.
  std::sort(files.begin(), files.end());
  // A song is often shipped in both formats and would otherwise appear twice. The rule works by
  // folder, not by file name: one .ssc file rules out each .sm file beside it.
  std::set<fs::path> withNewFormat;
  for (const auto& f : files)
    if (LowerExtension(f) == ".ssc") withNewFormat.insert(f.parent_path());
  for (const auto& f : files) {
    if (LowerExtension(f) == ".sm" && withNewFormat.count(f.parent_path())) continue;
    ImportFile(f, useCache, out);
  }
  return out;
}

std::string ImportReport(const std::vector<ImportedSong>& songs) {
  std::ostringstream o;
  size_t charts = 0, refused = 0, unreadable = 0, notes = 0;
  for (const ImportedSong& s : songs) {
    o << s.file << ": ";
    if (!s.Ok()) {
      o << "cannot be imported: " << s.error << "\n";
      // Such a song counts only in the file and unreadable totals, not among the charts or
      // refusals.
      ++unreadable;
      continue;
    }
    o << "\"" << s.title << "\"" << (s.artist.empty() ? "" : " by " + s.artist) << ", "
      << SourceName(s.source) << "\n";
    if (s.music.empty())
      o << "  no music file named\n";
    else if (s.musicPath.empty())
      o << "  the music file \"" << s.music << "\" is not there\n";
    for (const ImportedChart& c : s.charts) {
      o << "  chart " << c.name << (c.description.empty() ? "" : " (" + c.description + ")")
        << (c.meter > 0 ? ", meter " + std::to_string(c.meter) : "") << ": " << c.notes.size()
        << " notes, " << c.holds << " holds";
      if (c.rolls > 0) o << " (" << c.rolls << " rolls)";
      // Calling front() requires at least one note, so a chart without notes must not reach this
      // list.
      o << ", " << c.jumps << " jumps, " << Seconds(c.NotesPerSecond())
        << " notes a second, first note at " << Seconds(c.notes.front().time) << " s";
      if (!c.dropped.empty()) {
        o << "; dropped:";
        // The first item follows a space and later ones a comma, giving for example "; dropped: 3
        // x, 2 y".
        const char* sep = " ";
        for (const auto& [kind, count] : c.dropped) {
          o << sep << count << " " << kind;
          sep = ", ";
        }
      }
      o << "\n";
      notes += c.notes.size();
    }
    for (const RefusedChart& r : s.refused) o << "  refused " << r.name << ": " << r.reason << "\n";
    charts += s.charts.size();
    refused += s.refused.size();
  }
  o << songs.size() << " files: " << charts << " charts (" << notes << " notes), " << refused
    << " refused, " << unreadable << " that cannot be imported\n";
  return o.str();
}

}  // namespace Core::Import
