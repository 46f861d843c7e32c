#pragma once
// The work of one run, cut into independent jobs that worker threads take in turn.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "catalogue.h"
#include "output.h"

namespace cg {

struct Context {
  const Catalogue& cat;
  Output& out;
  uint64_t seed;
  const std::set<std::string>& groups;  // enabled groups
  const std::set<std::string>& songs;   // songs to make (nameJson); empty: every song
  bool Has(const std::string& g) const { return groups.count(g) != 0; }
  bool HasSong(const std::string& nameJson) const {
    return songs.empty() || songs.count(nameJson) != 0;
  }
};

struct Job {
  std::string name;
  double cost;  // rough seconds, so the slow jobs start first
  std::function<void(const Context&)> run;
};

/// Every group a run can be limited to with --only.
const std::vector<std::string>& AllGroups();

std::vector<Job> PlanJobs(const Context& ctx);

// Job bodies, one file per concern.
void SongJob(const Context& ctx, const SongSpec& song);
void CharacterJob(const Context& ctx, const CharacterRef& ch);
void BackgroundJob(const Context& ctx, const BackgroundRef& bg);
void SfxJob(const Context& ctx);
void UiJob(const Context& ctx, int part);
int UiJobParts();
void LevelJob(const Context& ctx, const CustomLevelSpec& level);
void SharedBundlesJob(const Context& ctx);
void WriteBuildSettings(Output& out);
void HouseAdsJob(const Context& ctx);

}  // namespace cg
