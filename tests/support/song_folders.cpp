/*
 * Writes the two song fixtures to disk. The step song is a folder holding a constant step-file
 * text and a WAV. The beatmap archive is a zip of two generated maps and a WAV. Both WAVs come
 * from ClickTrackWav, with click times chosen to agree with the note times in the chart text, so a
 * change to one side needs the same change on the other.
 */
#include "support/song_folders.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "support/click_track.h"

namespace tugbeat::test {

namespace {

// The temporary stream closes at the end of the statement, so the bytes are flushed before the
// caller goes on. Binary mode keeps WAV bytes from being altered by newline translation.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsText(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// At 120 BPM with no offset a measure lasts 2 s, so the empty first measure puts the first tap at
// 2 s. The last Hard measure has rows half a second apart: a jump at 4 s and a hold from 4.5 s to
// 5.5 s.
const char* kSteps =
    "#VERSION:0.83;\n#TITLE:Porch;\n#ARTIST:Us;\n#MUSIC:porch.wav;\n#BANNER:porch-bn.png;\n"
    "#OFFSET:0;\n#BPMS:0=120;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Easy;\n#METER:2;\n"
    "#NOTES:\n"
    "0000\n0000\n0000\n0000\n,\n1000\n0100\n0010\n0001\n,\n1000\n0100\n0010\n0001\n;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:Hard;\n#METER:7;\n"
    "#NOTES:\n"
    "0000\n0000\n0000\n0000\n,\n1000\n0100\n0010\n0001\n1000\n0100\n0010\n0001\n,\n"
    "1001\n0200\n0000\n0300\n;\n"
    "#NOTEDATA:;\n#STEPSTYPE:dance-double;\n#DIFFICULTY:Hard;\n#METER:8;\n#NOTES:\n"
    "10000000\n;\n";

std::string Map(int keys, const std::string& name) {
  std::string text =
      "osu file format v14\n[General]\nAudioFilename: lamp.wav\nMode: 3\n[Metadata]\n"
      "Title:Lamp\nArtist:Them\nVersion:" +
      name + "\n[Difficulty]\nCircleSize:" + std::to_string(keys) + "\n[HitObjects]\n";
  for (int i = 0; i < 7; ++i) {
    const int column = i % keys;
    // The middle of the column on the 512-wide field: column 1 gives 768 / 4 = 192 with four keys
    // and 768 / 7 = 109 with seven.
    const int x = (512 * column + 256) / keys;
    text += std::to_string(x) + ",192," + std::to_string(1500 + 500 * i) + ",1,0,0:0:0:0:\n";
  }
  // 50 ms after the first on its column: closer than the generated charts' thinning keeps.
  text += "64,192,1550,1,0,0:0:0:0:\n";
  // Type 128 is a hold, and the first number of its last field is the end time, so this one runs
  // from 5000 to 5400 ms.
  text += "64,192,5000,128,0,5400:0:0:0:0:\n";
  return text;
}

}  // namespace

void WriteStepSong(const std::string& dir) {
  std::filesystem::create_directories(dir);
  Write(dir + "/Porch.ssc", kSteps);
  std::vector<double> clicks;
  for (double t = 2.0; t < 6.0; t += 0.5) clicks.push_back(t);
  Write(dir + "/porch.wav", AsText(ClickTrackWav(clicks, 12.0, 22050)));
}

void WriteBeatmapArchive(const std::string& file) {
  const std::vector<std::pair<std::string, std::string>> entries = {
      {"Lamp [4K].osu", Map(4, "4K Normal")},
      {"Lamp [7K].osu", Map(7, "7K Hard")},
      {"lamp.wav", AsText(ClickTrackWav({1.5, 2.0, 2.5, 3.0}, 7.0, 22050))}};
  int error = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!z) throw std::runtime_error("cannot write " + file);
  for (const auto& [name, bytes] : entries) {
    // The final 0 leaves the buffer with the caller and libzip reads it only in zip_close, so
    // `entries` must outlive that call.
    zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
    zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
  }
  if (zip_close(z) != 0) throw std::runtime_error("cannot write " + file);
}

}  // namespace tugbeat::test
