// contentgen: makes the game's packaged content and its downloadable bundles from code.
//
//   contentgen --assets DIR --bundles DIR --seed N [--only GROUP[,GROUP...]] [--jobs N]
//
// The output depends on the seed alone: the same seed gives the same bytes.
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue.h"
#include "jobs.h"
#include "music.h"
#include "output.h"
#include "outside_onsets.h"

namespace {

// Takes the stream as a parameter because the text goes to stdout when asked for and to stderr
// after a mistake.
void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: contentgen --assets DIR --bundles DIR --seed N [--only GROUPS] [--jobs N]\n"
               "  --assets DIR   packaged-assets folder (resource paths are relative to it)\n"
               "  --bundles DIR  folder served over HTTP; bundles go under DIR/Android/\n"
               "  --seed N       run seed (unsigned integer); same seed, same bytes\n"
               "  --only GROUPS  comma-separated subset of:");
  // The names come from the same list that --only is checked against, so the help cannot drift
  // from what is accepted.
  for (const auto& g : cg::AllGroups()) std::fprintf(to, " %s", g.c_str());
  std::fprintf(
      to,
      "\n  --jobs N       worker threads (default: the usable cores)\n"
      "  --songs NAMES  only these songs (nameJson, comma-separated) for charts and music\n"
      "  --report FILE  also write a Markdown table of every song's music figures, with\n"
      "                 what aubio's onset detector hears (aubioonset, from aubio-tools)\n"
      "  --help         this text\n");
}

// Ends the process with status 2, which sets a wrong command line apart from a failed run, which
// returns 1.
[[noreturn]] void BadArgs(const std::string& why) {
  std::fprintf(stderr, "contentgen: %s\n", why.c_str());
  Usage(stderr);
  std::exit(2);
}

// The cores this process may run on (taskset and containers narrow them), not the machine's.
unsigned UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  // hardware_concurrency may return 0 when it cannot tell, hence the floor of one.
  return std::max(1u, std::thread::hardware_concurrency());
}

// Accepts plain digits only, because stoull would also take leading spaces and a minus sign and
// wrap the result. Any number of 19 digits fits in 64 bits, so the conversion cannot overflow; 20
// digits are refused even where the value would fit. On failure the output is left as it was.
bool ParseUnsigned(const std::string& s, uint64_t& out) {
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 19) {
    return false;
  }
  out = std::stoull(s);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  std::string assets, bundles, report;
  uint64_t seed = 0;
  bool haveSeed = false;
  unsigned jobs = UsableCores();
  // Starts with every group enabled; --only empties the set and fills it again.
  std::set<std::string> groups(cg::AllGroups().begin(), cg::AllGroups().end());
  bool partial = false;
  std::set<std::string> songs;  // empty: all

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i forward, so the loop does not read the value as an option of its own. Call it once
    // per option: a second call would swallow the next argument.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) BadArgs(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else if (arg == "--assets") {
      assets = value();
    } else if (arg == "--songs") {
      std::stringstream ss(value());
      std::string name;
      while (std::getline(ss, name, ',')) songs.insert(name);
      if (songs.empty()) BadArgs("--songs needs at least one name");
      partial = true;
    } else if (arg == "--report") {
      report = value();
      // Has to be switched on here, before any job runs, as the songs' figures are gathered while
      // they are being made.
      cg::UseOutsideDetector(true);
    } else if (arg == "--bundles") {
      bundles = value();
    } else if (arg == "--seed") {
      if (!ParseUnsigned(value(), seed)) BadArgs("--seed wants an unsigned integer");
      haveSeed = true;
    } else if (arg == "--jobs") {
      uint64_t n = 0;
      // The range is checked while the number still has 64 bits, before the cast could cut it
      // down.
      if (!ParseUnsigned(value(), n) || n == 0 || n > 256) BadArgs("--jobs wants 1 to 256");
      jobs = static_cast<unsigned>(n);
    } else if (arg == "--only") {
      groups.clear();
      std::stringstream ss(value());
      std::string g;
      while (std::getline(ss, g, ',')) {
        const auto& all = cg::AllGroups();
        if (std::find(all.begin(), all.end(), g) == all.end()) BadArgs("unknown group '" + g + "'");
        groups.insert(g);
      }
      if (groups.empty()) BadArgs("--only needs at least one group");
      partial = groups.size() != cg::AllGroups().size();
    } else {
      BadArgs("unknown argument '" + arg + "'");
    }
  }
  // Checked after the loop so the options may come in any order.
  if (assets.empty() || bundles.empty() || !haveSeed) {
    BadArgs("--assets, --bundles and --seed are required");
  }

  try {
    const cg::Catalogue cat = cg::BuildCatalogue();
    cg::Output out(assets, bundles);
    // The context holds references to the catalogue, output, groups and songs, so they all have to
    // outlive the worker threads, which are joined further down in this block.
    const cg::Context ctx{cat, out, seed, groups, songs};
    std::vector<cg::Job> work = cg::PlanJobs(ctx);
    // Longest first, so that a slow song does not start last and keep one thread busy while the
    // others sit idle. The stable sort leaves jobs of equal cost in their planned order.
    std::stable_sort(work.begin(), work.end(),
                     [](const cg::Job& a, const cg::Job& b) { return a.cost > b.cost; });

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errMu;
    std::string firstError;
    // A line every tenth of the work or so, so a first build does not look stuck.
    std::atomic<size_t> finished{0};
    auto progress = [&] {
      // The atomic increment gives each finished job its own count, so no step is reported twice.
      // With 40 jobs a line appears at 4, 8, 12 and so on; with fewer than ten, every job prints
      // one. The division needs at least one job, which holds because this runs only after a job
      // has finished.
      const size_t done = ++finished, total = work.size();
      if (done * 10 / total != (done - 1) * 10 / total || done == total) {
        std::lock_guard<std::mutex> lock(errMu);
        std::printf("contentgen: %zu%% (%zu of %zu jobs)\n", done * 100 / total, done, total);
        std::fflush(stdout);
      }
    };
    auto worker = [&]() {
      for (;;) {
        // Each index is handed out once, so no two threads run the same job and the list itself
        // needs no lock.
        const size_t i = next.fetch_add(1);
        // After a failure, threads finish the job they are on and take no more.
        if (i >= work.size() || failed) return;
        try {
          work[i].run(ctx);
          progress();
        } catch (const std::exception& e) {
          // An exception that left a thread's function would end the whole process, so it is
          // caught here and kept as text for the main thread.
          std::lock_guard<std::mutex> lock(errMu);
          // exchange returns the old value, so only the first failure stores its message; later
          // ones are dropped.
          if (!failed.exchange(true)) firstError = work[i].name + ": " + e.what();
        }
      }
    };
    // No more threads than jobs. With an empty list n is 0 and the single worker call below
    // returns at once.
    const unsigned n = std::min<unsigned>(jobs, static_cast<unsigned>(work.size()));
    std::vector<std::thread> threads;
    // Counts from 1 because the main thread works as well.
    for (unsigned t = 1; t < n; ++t) threads.emplace_back(worker);
    worker();
    // Everything after this reads results the workers wrote, so all of them have to be finished
    // first.
    for (auto& t : threads) t.join();
    if (failed) {
      std::fprintf(stderr, "contentgen: failed: %s\n", firstError.c_str());
      return 1;
    }
    // Reached only when every job succeeded; a failed run returns above and leaves the manifest
    // step undone. The flag tells it whether this run covered the full set.
    out.FinishManifest(!partial);

    const auto totals = out.Summary();
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // These counts come from the catalogue, so a limited run still prints the full numbers.
    std::printf("contentgen: %zu songs, %zu characters, %zu backgrounds\n", cat.AllSongs().size(),
                cat.characters.size(), cat.backgrounds.size());
    std::printf("contentgen: %zu packaged files (%.1f MB, music %.1f MB) in %s\n",
                totals.assetFiles, totals.assetBytes / 1e6, out.AssetBytesUnder("Sounds/") / 1e6,
                assets.c_str());
    std::printf("contentgen: %zu bundle files (%.1f MB) in %s\n", totals.bundleFiles,
                totals.bundleBytes / 1e6, bundles.c_str());
    if (totals.removed) std::printf("contentgen: removed %zu stale files\n", totals.removed);
    const auto figures = cg::RecordedFigures();
    std::printf("%s", cg::FiguresSummary(figures).c_str());
    if (!report.empty()) {
      // The content is complete by now, but a report that cannot be opened still makes the run
      // return 1.
      if (std::FILE* f = std::fopen(report.c_str(), "w")) {
        std::fputs(cg::FiguresTable(figures).c_str(), f);
        std::fclose(f);
      } else {
        std::fprintf(stderr, "contentgen: cannot write %s\n", report.c_str());
        return 1;
      }
    }
    std::printf("contentgen: done in %.2f s on %u threads\n", secs, n);
    // Let go of the font caches, so leak checkers see a clean exit.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset because cairo's cached fonts hold on to fontconfig data. Nothing
    // may draw text after this point.
    FcFini();
  } catch (const std::exception& e) {
    // Also catches errors from building the catalogue, planning and the manifest, which happen
    // outside the workers.
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
