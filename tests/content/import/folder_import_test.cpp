// A songs folder as a player fills it: step-file folders one and two levels deep, beatmap
// archives, and files that cannot be read, each of which says why in the report without
// stopping the others. Archives are held to the bundles' rules.
#include "content/import/folder_import.h"

#include <zip.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "content/content_fixture.h"
#include "content/import/chart_cache.h"
#include "content/import/chart_key.h"
#include "content/import/map_archive.h"
#include "content/import/osu_map_reader.h"
#include "content/import/step_chart_reader.h"

namespace tugbeat::test {
namespace {

namespace fs = std::filesystem;
using namespace Core::Import;

using FolderImportTest = ContentTest;

const std::string kStepFile =
    "#TITLE:Porch;\n#ARTIST:Us;\n#MUSIC:Porch.OGG;\n#BPMS:0=120;\n"
    "#NOTES:dance-single:me:Easy:3:0:\n1000\n0100\n0010\n0001\n;\n"
    "#NOTES:dance-double:me:Easy:3:0:\n10000000\n;\n";
const std::string kNewStepFile =
    "#VERSION:0.83;\n#TITLE:Porch (new);\n#MUSIC:PORCH.ogg;\n#BPMS:0=120;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#NOTES:\n1111\n;\n";

std::string MapText(const std::string& keys) {
  return "osu file format v14\n[General]\nAudioFilename: a.mp3\nMode: 3\n[Metadata]\n"
         "Title:Lamp\nVersion:" +
         keys + "K\n[Difficulty]\nCircleSize:" + keys + "\n[HitObjects]\n64,192,100,1,0\n";
}

/// A zip of (name, bytes) written by libzip; `link` marks one entry as a symbolic link.
void WriteArchive(const std::string& file,
                  const std::vector<std::pair<std::string, std::string>>& entries,
                  const std::string& link = "") {
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(z, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    const zip_int64_t i = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
    if (name == link)
      zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX,
                                       0120777u << 16);
  }
  ASSERT_EQ(zip_close(z), 0);
}

/// Every size field of a one-entry archive made smaller than the data really is.
void LieAboutSize(const std::string& file) {
  std::string s = ReadText(file);
  for (size_t at = s.find("PK\x03\x04"); at != std::string::npos; at = s.find("PK\x03\x04", at + 4))
    s[at + 22] = 1, s[at + 23] = 0, s[at + 24] = 0, s[at + 25] = 0;
  for (size_t at = s.find("PK\x01\x02"); at != std::string::npos; at = s.find("PK\x01\x02", at + 4))
    s[at + 24] = 1, s[at + 25] = 0, s[at + 26] = 0, s[at + 27] = 0;
  WriteText(file, s);
}

TEST_F(FolderImportTest, HostileArchivesAreRefusedAsTheBundlesAre) {
  const std::string dir = StoragePath("arch");
  fs::create_directories(dir);
  const std::string map = MapText("4");
  std::vector<std::pair<std::string, std::string>> many;
  for (size_t i = 0; i <= kMaxArchiveEntries; ++i)
    many.push_back({std::to_string(i) + ".osu", map});
  struct Case {
    const char* name;
    std::function<void(const std::string&)> write;
    std::string why;  // part of the reason
  };
  const std::vector<Case> cases = {
      {"climbs out",
       [&](auto& f) {
         WriteArchive(f, {{"../../evil.osu", map}});
       },
       "leaves the song's folder"},
      {"absolute",
       [&](auto& f) {
         WriteArchive(f, {{"/etc/evil.osu", map}});
       },
       "leaves the song's folder"},
      {"backslash",
       [&](auto& f) {
         WriteArchive(f, {{"..\\evil.osu", map}});
       },
       "leaves the song's folder"},
      {"link",
       [&](auto& f) {
         WriteArchive(f, {{"a.osu", map}, {"bg.png", "/etc"}}, "bg.png");
       },
       "symbolic link"},
      {"size lie",
       [&](auto& f) {
         WriteArchive(f, {{"a.osu", map}});
         LieAboutSize(f);
       },
       ""},
      {"too many entries", [&](auto& f) { WriteArchive(f, many); }, "entries, more than"},
      {"no map",
       [&](auto& f) {
         WriteArchive(f, {{"a.txt", "x"}});
       },
       "no beatmap"},
      {"not an archive", [&](auto& f) { WriteText(f, "PK but not really"); }, "not a readable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir + "/" + c.name + ".osz";
    c.write(file);
    const MapArchive a = OpenMapArchive(file);
    EXPECT_TRUE(a.maps.empty());
    ASSERT_FALSE(a.error.empty());
    EXPECT_NE(a.error.find(c.why), std::string::npos) << a.error;
  }
  WriteArchive(dir + "/good.osz", {{"Sub/A.OSU", map}, {"a.mp3", "not audio"}});
  const MapArchive good = OpenMapArchive(dir + "/good.osz");
  EXPECT_EQ(good.error, "");
  ASSERT_EQ(good.maps.size(), 1u);
  EXPECT_EQ(good.maps[0].first, "Sub/A.OSU");
}

TEST_F(FolderImportTest, EverySongOfTheFolderIsReadAndBadFilesSayWhy) {
  const fs::path songs = StoragePath("Songs");
  fs::create_directories(songs / "Pack" / "Porch");
  fs::create_directories(songs / "Solo");
  WriteText((songs / "Pack" / "Porch" / "porch.sm").string(), kStepFile);
  WriteText((songs / "Pack" / "Porch" / "porch.ssc").string(), kNewStepFile);  // wins
  WriteText((songs / "Pack" / "Porch" / "porch.ogg").string(), "not audio yet");
  WriteText((songs / "Solo" / "solo.sm").string(), kStepFile);
  WriteText((songs / "Solo" / "empty.sm").string(), "");
  WriteArchive((songs / "lamp.osz").string(),
               {{"4k.osu", MapText("4")}, {"7k.osu", MapText("7")}, {"A.MP3", "not audio"}});
  WriteText((songs / "broken.osz").string(), "not a zip");
  { std::ofstream big(songs / "huge.ssc"); }
  fs::resize_file(songs / "huge.ssc", kMaxChartFileBytes + 1);

  const auto imported = ImportFolder(songs.string());
  const std::string report = ImportReport(imported);
  ASSERT_EQ(imported.size(), 7u) << report;
  auto line = [&](const std::string& part) {
    EXPECT_NE(report.find(part), std::string::npos) << part << "\n" << report;
  };
  line(
      "porch.ssc: \"Porch (new)\", step file (new format)\n"
      "  chart Hard: 4 notes, 0 holds");
  EXPECT_EQ(report.find("porch.sm:"), std::string::npos) << report;
  line(
      "solo.sm: \"Porch\" by Us, step file\n  the music file \"Porch.OGG\" is not there\n"
      "  chart Easy (me), meter 3: 4 notes");
  line("  refused Easy (me): steps type dance-double: only dance-single charts play");
  line("empty.sm: cannot be imported: no charts in the file");
  line("lamp.osz:4k.osu: \"Lamp\", key-mode beatmap\n  chart 4K: 1 notes");
  line("lamp.osz:7k.osu: \"Lamp\", key-mode beatmap\n  refused 7K: 7 keys");
  line("broken.osz: cannot be imported: not a readable archive");
  line("huge.ssc: cannot be imported: the file is larger than 16 MB");
  line("7 files: 3 charts (9 notes), 2 refused, 3 that cannot be imported");

  EXPECT_EQ(ImportFolder(StoragePath("nowhere"))[0].error, "no such folder");
  for (const auto& song : imported) {
    if (song.file.ends_with("lamp.osz:4k.osu")) {
      EXPECT_TRUE(song.musicPath.ends_with(":A.MP3"));
    }
    if (song.file.ends_with("porch.ssc")) {
      EXPECT_TRUE(song.musicPath.ends_with("Porch/porch.ogg")) << song.musicPath;
    }
    if (song.file.ends_with("solo.sm")) {
      EXPECT_EQ(song.musicPath, "");
    }
  }
}

TEST(ChartKeyTest, TheKeyFollowsTheNotesAndNothingElse) {
  // The same two notes from a step file at 60 bpm and from a beatmap: one key. A note 1 ms
  // later or on another lane: another.
  const auto step = ReadStepFile(
      "#TITLE:A;\n#BPMS:0=60;\n#NOTES:dance-single::Easy:1:0:\n1000\n0100\n0000\n0000\n;", false,
      "a.sm");
  auto map = [](const std::string& objects) {
    return ReadManiaMap(
        "osu file format v14\n[General]\nMode: 3\n[Metadata]\nTitle:B\n"
        "[Difficulty]\nCircleSize:4\n[HitObjects]\n" +
            objects,
        "b.osu");
  };
  const auto same = map("0,192,0,1,0\n200,192,1000,1,0\n");
  const auto later = map("0,192,0,1,0\n200,192,1001,1,0\n");
  const auto lane = map("0,192,0,1,0\n300,192,1000,1,0\n");
  ASSERT_EQ(step.charts.size(), 1u);
  ASSERT_EQ(same.charts.size(), 1u);
  EXPECT_EQ(step.charts[0].key, same.charts[0].key);
  EXPECT_EQ(step.charts[0].key.size(), 16u);
  EXPECT_NE(step.charts[0].key, later.charts[0].key);
  EXPECT_NE(step.charts[0].key, lane.charts[0].key);
  // Known FNV-1a digests: keys kept in a save must mean the same on every build.
  EXPECT_EQ(HashHex(""), "cbf29ce484222325");
  EXPECT_EQ(HashHex("a"), "af63dc4c8601ec8c");
}

}  // namespace
}  // namespace tugbeat::test

namespace tugbeat::test {
namespace {

// The converted copy is what a second import reads (shown here by a title changed only in the
// copy), a changed source is read again, and the player's offset survives the reconversion.
TEST_F(FolderImportTest, TheConvertedCopyIsReadUntilTheSourceChanges) {
  const std::string dir = StoragePath("cached"), file = dir + "/Porch/Porch.sm";
  fs::create_directories(dir + "/Porch");
  WriteText(file, kStepFile);
  auto first = ImportFolder(dir, true);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_TRUE(fs::exists(CachePath(file)));
  EXPECT_EQ(first[0].sourcePath, file);

  std::string copy = ReadText(CachePath(file));
  copy.replace(copy.find("\"Porch\""), 7, "\"Kept\"");
  WriteText(CachePath(file), copy);
  ASSERT_TRUE(StoreSongOffset(file, file, 0.035));
  auto second = ImportFolder(dir, true);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].title, "Kept");
  EXPECT_DOUBLE_EQ(second[0].offset, 0.035);
  EXPECT_EQ(second[0].charts[0].notes, first[0].charts[0].notes);

  std::string changed = kStepFile;
  changed.replace(changed.find("0001"), 4, "1001");
  WriteText(file, changed);
  auto third = ImportFolder(dir, true);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].title, "Porch");
  EXPECT_EQ(third[0].charts[0].notes.size(), 5u);
  EXPECT_DOUBLE_EQ(third[0].offset, 0.035);

  // A damaged copy is read past, never trusted.
  std::string damaged = ReadText(CachePath(file));
  damaged.resize(damaged.size() - 20);  // notes cut short
  WriteText(CachePath(file), damaged);
  EXPECT_EQ(ImportFolder(dir, true)[0].charts[0].notes.size(), 5u);
  // Notes no reader makes (a lane past the four, a hold that ends before it starts, a time
  // that is no number) leave the copy untrusted.
  const std::string head = R"({"version":3,"path":"x.sm","hash":"h","songs":[{"file":"x.sm",)"
                           R"("source":0,"title":"","artist":"","music":"","musicPath":"",)"
                           R"("banner":"","background":"","charts":[{"name":"","description":"",)"
                           R"("meter":0,"notes":1,"holds":0,"rolls":0,"jumps":0,"mines":0,)"
                           R"("dropped":{},"key":""}],"refused":[],"error":"","offset":0}]})"
                           "\n";
  // Times are the bits of a double: 3ff0... is 1 s, 4000... is 2 s, 7ff8... no number.
  EXPECT_TRUE(DecodeCachedSongs(head + "3ff0000000000000 3 3ff0000000000000\n", "x.sm", "h"));
  for (const char* note :
       {"3ff0000000000000 4 3ff0000000000000\n", "4000000000000000 0 3ff0000000000000\n",
        "7ff8000000000000 0 3ff0000000000000\n", "3ff0000000000000 0\n"})
    EXPECT_FALSE(DecodeCachedSongs(head + note, "x.sm", "h")) << note;
  EXPECT_FALSE(
      DecodeCachedSongs(head + "3ff0000000000000 3 3ff0000000000000\n", "x.sm", "other hash"));
  // Fields of the wrong type or past what a count holds (found by the fuzz target: a throw
  // out of the reader, and a float-to-int conversion with no defined result).
  const std::string note = "3ff0000000000000 3 3ff0000000000000\n";
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {R"("version":3)", R"("version":[3])"},
           {R"("path":"x.sm")", R"("path":["x.sm"])"},
           {R"("hash":"h")", R"("hash":7)"},
           {R"("rolls":0)", R"("rolls":1e22)"},
           {R"("source":0)", R"("source":99999999999999999999999)"},
           {R"("notes":1)", R"("notes":-1)"},
           {R"("dropped":{})", R"("dropped":{"mine":2.5})"}}) {
    std::string text = head;
    text.replace(text.find(from), from.size(), to);
    EXPECT_FALSE(DecodeCachedSongs(text + note, "x.sm", "h")) << to;
  }

  // Without the cache nothing is written beside the songs.
  fs::remove(CachePath(file));
  ImportFolder(dir);
  EXPECT_FALSE(fs::exists(CachePath(file)));
}

}  // namespace
}  // namespace tugbeat::test
