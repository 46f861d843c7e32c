// The generated content against the catalogue: every song the catalogue offers has its three
// charts and its music, every chart parses, and every clip outlasts its last note.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {
using nlohmann::json;

// Gives the raw bytes of a file, or nullopt when it cannot be opened, so a caller can tell a
// missing file from an empty one. Binary mode matters because music passes through here as well as
// JSON, and newline translation would damage it.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Reads one whole entry of a zip archive. Nullopt covers a missing archive, a missing entry and a
// short read alike, and the archive and entry handles are closed on each path that opened them.
std::optional<std::string> ZipEntry(const std::string& file, const std::string& entry) {
  int err = 0;
  zip_t* za = zip_open(file.c_str(), ZIP_RDONLY, &err);
  if (!za) return std::nullopt;
  std::optional<std::string> out;
  zip_stat_t st;
  if (zip_stat(za, entry.c_str(), 0, &st) == 0) {
    if (zip_file_t* f = zip_fopen(za, entry.c_str(), 0)) {
      std::string data(static_cast<size_t>(st.size), '\0');
      // The result is set only when the full uncompressed size arrived, so a truncated or damaged
      // entry counts as missing rather than as shorter music.
      if (zip_fread(f, data.data(), st.size) == static_cast<zip_int64_t>(st.size)) out = data;
      zip_fclose(f);
    }
  }
  zip_close(za);
  return out;
}

// Read position over bytes owned by the caller. The string must outlive the decoder that reads
// through it.
struct Memory {
  const std::string* data;
  size_t pos = 0;
};

// Follows the fread contract that vorbisfile expects: it returns whole items, not bytes, and 0 at
// the end of the data.
size_t Read(void* ptr, size_t size, size_t n, void* src) {
  auto* m = static_cast<Memory*>(src);
  // Clamps to what is left: with 100 bytes, pos 90 and a request for 1 x 64, 10 bytes are copied
  // and 10 is returned.
  const size_t want = std::min(size * n, m->data->size() - m->pos);
  std::memcpy(ptr, m->data->data() + m->pos, want);
  m->pos += want;
  return size ? want / size : 0;
}

// Follows fseek: 0 on success, -1 for a target outside the data, with the position left alone.
// Landing exactly on the end is allowed, since vorbisfile seeks there to learn the size.
int Seek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<Memory*>(src);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m->pos : m->data->size();
  if (base + off < 0 || base + off > static_cast<ogg_int64_t>(m->data->size())) return -1;
  m->pos = static_cast<size_t>(base + off);
  return 0;
}

long Tell(void* src) { return static_cast<long>(static_cast<Memory*>(src)->pos); }

/// Length in seconds of Ogg Vorbis bytes, or a negative value when they do not decode.
double OggSeconds(const std::string& bytes) {
  Memory m{&bytes};
  OggVorbis_File vf;
  // The close callback is null because the bytes are not the decoder's to release; ov_clear frees
  // only the decoder's own state.
  const ov_callbacks cb{Read, Seek, nullptr, Tell};
  if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) != 0) return -1;
  // Link -1 asks for the total of all logical streams, which needs the working Seek and Tell
  // above.
  const double seconds = ov_time_total(&vf, -1);
  ov_clear(&vf);
  return seconds;
}

/// End of the last note in seconds: appear time over valueBeat, plus the hold in ms.
std::optional<double> LastNoteEnd(const json& chart, double valueBeat) {
  if (!chart.contains("song") || !chart["song"].contains("notes")) return std::nullopt;
  double end = 0;
  for (const auto& section : chart["song"]["notes"]) {
    if (!section.contains("sectionNotes")) return std::nullopt;
    for (const auto& note : section["sectionNotes"]) {
      // The hold is read from element 2, so a note with fewer than three elements rejects the
      // whole chart.
      if (!note.is_array() || note.size() < 3 || !note[0].is_number() || !note[2].is_number())
        return std::nullopt;
      // With valueBeat 1000, a note at 61500 held for 500 ends at 61.5 + 0.5 = 62 seconds. Taking
      // the maximum matters because an early long hold can end after a later note.
      end = std::max(end, note[0].get<double>() / valueBeat + note[2].get<double>() / 1000.0);
    }
  }
  return end;
}

struct Song {
  int mode, week, index;
  std::string nameJson;
  double valueBeat;
  bool isStream;
};

// Flattens modes, weeks and songs into one list, keeping the three positions for failure messages.
// A missing catalogue gives an empty list, which the test rejects before its loop could pass
// without checking anything.
std::vector<Song> CatalogueSongs() {
  std::vector<Song> songs;
  const auto text = ReadFile(std::string(TUGBEAT_TEST_ASSETS) + "/Configs/Config Mod.json");
  if (!text) return songs;
  const json mod = json::parse(*text);
  for (size_t m = 0; m < mod["data"].size(); ++m) {
    const auto& weeks = mod["data"][m]["configWeekDatas"];
    for (size_t w = 0; w < weeks.size(); ++w) {
      const auto& list = weeks[w]["configSongDatas"];
      for (size_t s = 0; s < list.size(); ++s) {
        songs.push_back({static_cast<int>(m), static_cast<int>(w), static_cast<int>(s),
                         list[s]["nameJson"].get<std::string>(), list[s].value("valueBeat", 1000.0),
                         list[s].value("isStream", true)});
      }
    }
  }
  return songs;
}

TEST(GeneratedContent, EverySongHasThreeParsingChartsAndMusicLongerThanItsLastNote) {
  const std::vector<Song> songs = CatalogueSongs();
  ASSERT_FALSE(songs.empty()) << "no catalogue under " << TUGBEAT_TEST_ASSETS;
  for (const Song& s : songs) {
    SCOPED_TRACE("song " + std::to_string(s.mode) + "," + std::to_string(s.week) + "," +
                 std::to_string(s.index) + " " + s.nameJson);
    std::optional<std::string> clip;
    // Streamed songs are looked up inside their served bundle, the others as loose packaged files.
    // The bundle entry is named .mp3, yet both kinds go through the same Ogg Vorbis check.
    if (s.isStream) {
      clip = ZipEntry(std::string(TUGBEAT_TEST_BUNDLES) + "/Android/inst-" + s.nameJson,
                      "Inst-" + s.nameJson + ".mp3");
    } else {
      clip = ReadFile(std::string(TUGBEAT_TEST_ASSETS) + "/Sounds/Inst-" + s.nameJson + ".ogg");
    }
    ASSERT_TRUE(clip.has_value()) << "music missing";
    const double length = OggSeconds(*clip);
    ASSERT_GT(length, 0) << "music does not decode";

    for (const char* suffix : {"-easy", "-normal", "-hard"}) {
      SCOPED_TRACE(suffix);
      const auto text =
          ReadFile(std::string(TUGBEAT_TEST_ASSETS) + "/Jsons/" + s.nameJson + suffix + ".json");
      ASSERT_TRUE(text.has_value()) << "chart missing";
      // Exceptions are turned off, so malformed JSON comes back as a discarded value and is
      // reported under the song and suffix traces.
      const json chart = json::parse(*text, nullptr, false);
      ASSERT_FALSE(chart.is_discarded()) << "chart does not parse";
      const auto end = LastNoteEnd(chart, s.valueBeat);
      ASSERT_TRUE(end.has_value()) << "chart lacks song.notes or has a short note";
      EXPECT_GT(*end, 0) << "chart has no notes";
      // The chart ends a good two seconds before the music does.
      EXPECT_LE(*end + 1.9, length);
    }
  }
}

}  // namespace
