/*
 * Keeps the run's imported songs in one runtime service and answers lookups from it. The first
 * call that needs the songs triggers a scan of the Songs folder and then the added ones; later
 * calls reuse that result until Scan or Reset. Songs, Playable and FindByChart hand out references
 * and pointers into the stored list, so these must not be kept across either call. Clips and
 * pictures are not stored: each load reads the bytes again from disk or from the song's archive.
 */
#include "content/import/song_library.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "content/import/chart_cache.h"
#include "content/import/folder_import.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Core::Import {

namespace fs = std::filesystem;

namespace {

// One per run: a new storage (a test's, a restarted app's) starts without songs.
struct Library : eng::RuntimeService {
  std::vector<std::string> added;
  // Unset means not scanned yet; an empty list means a scan found nothing, and does not cause
  // another.
  std::optional<std::vector<ImportedSong>> songs;
  std::string report;
};

Library& State() { return eng::Runtime::Current().Service<Library>(); }

using Bytes = std::shared_ptr<std::vector<uint8_t>>;

/// A file on disk, or an entry "archive:entry" of a song's archive.
Bytes ReadSongFile(const std::string& path, const ImportedSong& song, std::string& error) {
  const std::string& source = song.sourcePath;
  // The path must be the song's own source, a colon and a non-empty entry name; anything else is
  // opened as a plain file.
  if (path.size() > source.size() + 1 && path.starts_with(source) && path[source.size()] == ':' &&
      !fs::is_directory(source)) {
    auto bundle = eng::AssetBundle::LoadFromFile(source);
    auto entry =
        bundle ? bundle->LoadAsset<eng::TextAsset>(path.substr(source.size() + 1)) : nullptr;
    if (bundle) bundle->Unload(true);
    if (!entry) {
      error = path + ": cannot be read from the archive";
      return nullptr;
    }
    return std::make_shared<std::vector<uint8_t>>(entry->text.begin(), entry->text.end());
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be opened";
    return nullptr;
  }
  return std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                std::istreambuf_iterator<char>());
}

}  // namespace

std::string SongLibrary::SongsFolder() {
  std::string dir = (fs::path(eng::Application::persistentDataPath()) / "Songs").string();
  std::error_code ec;
  // The error code overload does not throw when the folder cannot be made; the path is returned
  // all the same.
  fs::create_directories(dir, ec);
  return dir;
}

void SongLibrary::AddFolder(const std::string& dir) { State().added.push_back(dir); }

std::vector<std::string> SongLibrary::Folders() {
  std::vector<std::string> folders{SongsFolder()};
  folders.insert(folders.end(), State().added.begin(), State().added.end());
  return folders;
}

void SongLibrary::Scan() {
  std::vector<ImportedSong> all;
  for (const std::string& dir : Folders()) {
    auto songs = ImportFolder(dir, true);
    for (auto& s : songs) all.push_back(std::move(s));
  }
  // Written before the list is moved away on the next line.
  State().report = ImportReport(all);
  State().songs = std::move(all);
}

const std::vector<ImportedSong>& SongLibrary::Songs() {
  if (!State().songs) Scan();
  return *State().songs;
}

std::vector<const ImportedSong*> SongLibrary::Playable() {
  std::vector<const ImportedSong*> out;
  for (const ImportedSong& s : Songs())
    if (s.Ok() && !s.charts.empty()) out.push_back(&s);
  return out;
}

std::string SongLibrary::Report() {
  // Called for its effect: it makes the first scan, which writes the report.
  Songs();
  return State().report;
}

const ImportedSong* SongLibrary::FindByChart(const std::string& chartKey,
                                             const ImportedChart** chart) {
  // The first match in folder order wins when several files hold the same chart. Without a match,
  // `chart` is left untouched.
  for (const ImportedSong& s : Songs())
    for (const ImportedChart& c : s.charts)
      if (c.key == chartKey) {
        if (chart) *chart = &c;
        return &s;
      }
  return nullptr;
}

void SongLibrary::SetOffset(const std::string& file, double seconds) {
  // Does not start a scan, so before the first one this changes nothing.
  if (!State().songs) return;
  for (ImportedSong& s : *State().songs) {
    if (s.file != file) continue;
    // The new offset holds for this run even when storing it fails, which only logs a warning.
    s.offset = seconds;
    if (!StoreSongOffset(s.sourcePath, s.file, seconds))
      eng::Debug::LogWarning("My Songs: the offset of " + file +
                             " cannot be kept beside the song (its folder is not writable)");
  }
}

std::shared_ptr<eng::AudioClip> SongLibrary::LoadMusic(const ImportedSong& song,
                                                       std::string& error) {
  if (song.musicPath.empty()) {
    error = song.music.empty() ? "the chart names no music file"
                               : "the music file \"" + song.music + "\" is not there";
    return nullptr;
  }
  Bytes bytes = ReadSongFile(song.musicPath, song, error);
  if (!bytes) return nullptr;
  // Step charts are timed on players that trim nothing; beatmaps on gapless ones.
  const auto timing =
      song.source == SourceKind::ManiaMap ? eng::Mp3Timing::Gapless : eng::Mp3Timing::Untrimmed;
  std::string why;
  auto clip = eng::AudioClipFromBytes(std::move(bytes), song.music, timing, why);
  if (!clip) error = song.musicPath + ": " + why;
  return clip;
}

std::shared_ptr<eng::Sprite> SongLibrary::LoadPicture(const ImportedSong& song) {
  const fs::path folder = fs::path(song.sourcePath).parent_path();
  // The banner is tried first. A name that is no PNG, a file that does not read or bytes that make
  // no sprite all lead on to the background.
  for (const std::string* name : {&song.banner, &song.background}) {
    // Pictures are read as PNG only; a JPEG banner leaves the card's own picture.
    if (name->size() < 4 || !fs::path(*name).extension().string().ends_with("png")) continue;
    std::string path;
    if (song.file.size() > song.sourcePath.size() && song.file[song.sourcePath.size()] == ':') {
      // In an archive, beside the map.
      const std::string entry = song.file.substr(song.sourcePath.size() + 1);
      const size_t slash = entry.rfind('/');
      // For the map "a.osz:set/x.osu" and the picture "bg.png" this gives "a.osz:set/bg.png".
      path = song.sourcePath + ":" +
             (slash == std::string::npos ? "" : entry.substr(0, slash + 1)) + *name;
    } else {
      path = (folder / *name).string();
    }
    std::string error;
    if (Bytes bytes = ReadSongFile(path, song, error))
      if (auto sprite = eng::SpriteFromBytes(std::move(bytes), *name)) return sprite;
  }
  return nullptr;
}

// Leaves the songs unset rather than empty, so the next use scans again.
void SongLibrary::Reset() {
  Library& library = State();
  library.added.clear();
  library.songs.reset();
  library.report.clear();
}

}  // namespace Core::Import
