#pragma once
// The songs the player brought: every chart file under "<storage>/Songs/" and the folders
// added with --songs, read once a run (each file's converted copy kept beside it), for the
// song list's "My Songs" tab, the battle and the headless driver.
#include <memory>
#include <string>
#include <vector>

#include "content/import/imported_song.h"
#include "platform/engine/resources.h"

namespace Core::Import {

class SongLibrary {
 public:
  /// "<storage>/Songs", made when missing so that the player finds where to copy songs.
  static std::string SongsFolder();
  /// Another folder read after the Songs folder (--songs); the next Scan reads it.
  static void AddFolder(const std::string& dir);
  static std::vector<std::string> Folders();
  /// Reads the folders now; a later call reads them again (changed files only).
  static void Scan();
  /// Every file found by the last Scan (made on first use), playable or not, by folder then
  /// path.
  static const std::vector<ImportedSong>& Songs();
  /// The songs that have a chart to play.
  static std::vector<const ImportedSong*> Playable();
  /// The import report of the last Scan.
  static std::string Report();
  /// The song holding the chart of `chartKey`; null when none does.
  static const ImportedSong* FindByChart(const std::string& chartKey,
                                         const ImportedChart** chart = nullptr);
  /// Changes a song's own offset (seconds, + later) and keeps it in its converted copy.
  static void SetOffset(const std::string& file, double seconds);
  /// The song's clip, timed as its charts were made (step files on untrimmed MP3 decoding,
  /// beatmaps on gapless); null with `error` set when it is missing or does not read.
  static std::shared_ptr<eng::AudioClip> LoadMusic(const ImportedSong& song, std::string& error);
  /// The song's banner, else its background, from its folder; null when it has neither.
  static std::shared_ptr<eng::Sprite> LoadPicture(const ImportedSong& song);
  /// Forgets the songs and the added folders (tests, a new storage).
  static void Reset();
};

}  // namespace Core::Import
