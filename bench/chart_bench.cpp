// Chart set-up against a bare parse of the same text by simdjson: the largest generated
// chart and synthetic charts of 1,000, 10,000 and 100,000 notes. The timeline side parses,
// builds the items, sorts and thins; the bare side only builds simdjson's document.
// Goals: the timeline at most 1.2 times the bare parse, for the largest chart and for 10,000
// notes in or out of order; linear in the notes (the cost per note at 100,000 within 1.3
// times the cost at 10,000, in order and out of order).
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

#include "gameplay/chart/chart_loader.h"

namespace {

// Returns an empty string when the file can't be opened; binary mode keeps the byte count exact.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string& LargestGeneratedChart() {
  // Built once on the first call. Callers pass it as an argument, so the folder scan and the read
  // finish before the timed loop starts.
  static const std::string text = [] {
    std::filesystem::path best;
    std::uintmax_t size = 0;
    for (const auto& e :
         std::filesystem::directory_iterator(std::string(TUGBEAT_BENCH_ASSETS) + "/Jsons")) {
      if (e.is_regular_file() && e.file_size() > size) {
        size = e.file_size();
        best = e.path();
      }
    }
    // An empty result makes both benchmarks skip with an error instead of timing nothing.
    return best.empty() ? std::string() : ReadFile(best);
  }();
  return text;
}

/// Sections of 16 steps alternating between the players, written in time order as charts are,
/// with the occasional chord, hold, folded lane and no-arrow note. `shuffled` writes the notes
/// of each section in random order, so the sort has real work.
std::string MakeSyntheticChart(int count, bool shuffled) {
  std::mt19937 rng(7);
  nlohmann::json notes = nlohmann::json::array();
  double t = 1000;
  int made = 0;
  for (int section = 0; made < count; ++section) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < 16 && made < count; ++i, ++made) {
      t += 60 + rng() % 180;
      const int lane = static_cast<int>(rng() % 8) - (rng() % 50 == 0 ? 9 : 0);
      const double tail = rng() % 10 == 0 ? 150.0 * (1 + rng() % 4) : 0.0;
      list.push_back({t, lane, tail});
    }
    if (shuffled) std::shuffle(list.begin(), list.end(), rng);
    notes.push_back({{"sectionNotes", list},
                     {"mustHitSection", section % 2 == 0},
                     {"lengthInStep", 16},
                     {"typeOfSection", 0}});
  }
  nlohmann::json events = nlohmann::json::array();
  for (int i = 0; i < 20; ++i) events.push_back({{"nameEvent", "glitch"}, {"time", 10.0 * i}});
  return nlohmann::json{
      {"song", {{"song", "Synthetic"}, {"bpm", 150}, {"notes", notes}, {"myEvent", events}}}}
      .dump();
}

template <int Count, bool Shuffled>
const std::string& SyntheticChart() {
  static const std::string text = MakeSyntheticChart(Count, Shuffled);
  return text;
}

void Timeline(benchmark::State& state, const std::string& text) {
  if (text.empty()) {
    state.SkipWithError("no chart");
    return;
  }
  size_t notes = 0;
  for (auto _ : state) {
    auto t = Core::ChartLoader::FromText(text, Core::Difficult::Hard, "Jsons/bench-hard");
    // Holds the last pass's count, so a chart that fails to load shows up as 0 notes in the
    // report.
    notes = t ? t->lsArrowDataItems.size() : 0;
    benchmark::DoNotOptimize(t);
  }
  state.counters["notes"] = static_cast<double>(notes);
  // Total bytes over all passes, computed as in BareParse, so the two throughputs compare
  // directly.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BareParse(benchmark::State& state, const std::string& text) {
  if (text.empty()) {
    state.SkipWithError("no chart");
    return;
  }
  // Kept outside the loop so its buffers are reused between passes. The document lives in the
  // parser's memory and lasts only until the next parse.
  simdjson::dom::parser parser;
  for (auto _ : state) {
    simdjson::dom::element doc;
    // simdjson reads a little past the end of its input. Passing true lets it copy the text into a
    // padded buffer, and that copy is part of the measured time.
    auto error = parser.parse(text.data(), text.size(), true).get(doc);
    benchmark::DoNotOptimize(error);
    benchmark::DoNotOptimize(doc);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ChartTimeline_Largest(benchmark::State& s) { Timeline(s, LargestGeneratedChart()); }
void BM_ChartBareParse_Largest(benchmark::State& s) { BareParse(s, LargestGeneratedChart()); }
BENCHMARK(BM_ChartTimeline_Largest);
BENCHMARK(BM_ChartBareParse_Largest);

#define TUGBEAT_CHART_BENCH(NAME, COUNT, SHUFFLED)                   \
  void BM_ChartTimeline_##NAME(benchmark::State& s) {                \
    Timeline(s, SyntheticChart<COUNT, SHUFFLED>());                  \
  }                                                                  \
  void BM_ChartBareParse_##NAME(benchmark::State& s) {               \
    BareParse(s, SyntheticChart<COUNT, SHUFFLED>());                 \
  }                                                                  \
  BENCHMARK(BM_ChartTimeline_##NAME)->Unit(benchmark::kMicrosecond); \
  BENCHMARK(BM_ChartBareParse_##NAME)->Unit(benchmark::kMicrosecond)

TUGBEAT_CHART_BENCH(10000Notes, 10000, false);
TUGBEAT_CHART_BENCH(10000NotesShuffled, 10000, true);
// The linearity series beside the two above.
TUGBEAT_CHART_BENCH(1000Notes, 1000, false);
TUGBEAT_CHART_BENCH(1000NotesShuffled, 1000, true);
TUGBEAT_CHART_BENCH(100000Notes, 100000, false);
TUGBEAT_CHART_BENCH(100000NotesShuffled, 100000, true);

}  // namespace
