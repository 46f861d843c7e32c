// Reading a songs folder of 1,000 community charts written here: 250 song folders of a
// new-format step file with two difficulties (the old-format file beside each is left
// unread), and 500 four-key beatmaps, about 1,000 notes each. Counters: files a second, notes a
// second, and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "content/import/folder_import.h"

namespace {

namespace fs = std::filesystem;

long PeakResidentMb() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return -1;
}

/// 64 measures of 16ths with a tempo change, a stop and holds: about 1,000 notes a chart.
std::string StepChart(std::mt19937& rng) {
  std::string notes;
  for (int m = 0; m < 64; ++m) {
    for (int r = 0; r < 16; ++r) {
      std::string row = "0000";
      row[rng() % 4] = (rng() % 8 == 0) ? 'M' : '1';
      notes += row + "\n";
    }
    notes += m < 63 ? ",\n" : ";\n";
  }
  return notes;
}

/// Removed when the benchmarks end.
struct BenchFolder {
  fs::path path;
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& Folder() {
  static const BenchFolder folder{[] {
    fs::path d = fs::temp_directory_path() / ("tugbeat-import-bench-" + std::to_string(getpid()));
    std::mt19937 rng(7);
    for (int i = 0; i < 250; ++i) {
      const fs::path song = d / "Pack" / ("Song" + std::to_string(i));
      fs::create_directories(song);
      std::string ssc =
          "#VERSION:0.83;\n#TITLE:Song;\n#OFFSET:-0.1;\n#BPMS:0=150,64=180;\n"
          "#STOPS:32=0.5;\n";
      for (const char* d2 : {"Medium", "Hard"})
        ssc += std::string("#NOTEDATA:;\n#STEPSTYPE:dance-single;\n#DIFFICULTY:") + d2 +
               ";\n#NOTES:\n" + StepChart(rng);
      std::ofstream(song / "song.ssc") << ssc;
      std::ofstream(song / "song.sm") << "#TITLE:Song;\n";
    }
    for (int i = 0; i < 500; ++i) {
      std::string osu =
          "osu file format v14\n[General]\nMode: 3\n[Metadata]\nTitle:Map\n"
          "Version:4K\n[Difficulty]\nCircleSize:4\n[HitObjects]\n";
      for (int n = 0; n < 1000; ++n) {
        const int x = 64 + 128 * static_cast<int>(rng() % 4);
        if (n % 10 == 0)
          osu += std::to_string(x) + ",192," + std::to_string(n * 100) + ",128,0," +
                 std::to_string(n * 100 + 80) + ":0:0:0:0:\n";
        else
          osu += std::to_string(x) + ",192," + std::to_string(n * 100) + ",1,0\n";
      }
      std::ofstream(d / ("map" + std::to_string(i) + ".osu")) << osu;
    }
    return d;
  }()};
  return folder.path;
}

void BM_ImportFolderOf1000Charts(benchmark::State& state) {
  const std::string dir = Folder().string();
  size_t notes = 0, files = 0, charts = 0;
  for (auto _ : state) {
    auto songs = Core::Import::ImportFolder(dir);
    files = songs.size();
    notes = charts = 0;
    for (const auto& s : songs) {
      charts += s.charts.size();
      for (const auto& c : s.charts) notes += c.notes.size();
    }
    benchmark::DoNotOptimize(songs);
  }
  state.counters["files/s"] =
      benchmark::Counter(static_cast<double>(files), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["notes/s"] =
      benchmark::Counter(static_cast<double>(notes), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["charts"] = static_cast<double>(charts);
  state.counters["notes"] = static_cast<double>(notes);
  state.counters["peak_MB"] = static_cast<double>(PeakResidentMb());
}
BENCHMARK(BM_ImportFolderOf1000Charts)->Unit(benchmark::kMillisecond)->MinTime(2);

// The same folder read again by the game: every file unchanged, so each comes from the
// converted copy beside it (written by the first, untimed, pass).
void BM_ImportFolderOf1000ChartsFromCopies(benchmark::State& state) {
  const std::string dir = Folder().string();
  Core::Import::ImportFolder(dir, true);
  size_t notes = 0;
  for (auto _ : state) {
    auto songs = Core::Import::ImportFolder(dir, true);
    notes = 0;
    for (const auto& s : songs)
      for (const auto& c : s.charts) notes += c.notes.size();
    benchmark::DoNotOptimize(songs);
  }
  state.counters["notes/s"] =
      benchmark::Counter(static_cast<double>(notes), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["peak_MB"] = static_cast<double>(PeakResidentMb());
}
BENCHMARK(BM_ImportFolderOf1000ChartsFromCopies)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace
