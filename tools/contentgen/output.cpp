/*
 * Writes generated files under an assets and a bundles folder, and keeps a manifest so that a
 * later full run can delete what is no longer made. Asset and Bundle both go through Write, which
 * notes each finished file in a list guarded by a mutex; the totals and the manifest are built
 * from that list. FinishManifest belongs after the last write, and Summary after it if the removed
 * count is to be included.
 */
#include "output.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace cg {
namespace fs = std::filesystem;

namespace {
constexpr const char* kManifest = ".contentgen-manifest";

void EnsureDir(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Another thread may have made it between the check and the mkdir; only a real failure
  // leaves no directory behind.
  if (!fs::is_directory(dir)) {
    throw std::runtime_error("cannot create folder " + dir.string() + ": " + ec.message());
  }
}
}  // namespace

Output::Output(fs::path assets, fs::path bundles)
    : assets_(std::move(assets)), bundles_(std::move(bundles)) {
  EnsureDir(assets_);
  EnsureDir(bundles_);
}

void Output::Asset(const std::string& rel, const Bytes& data) { Write(assets_, rel, data, false); }
void Output::Bundle(const std::string& rel, const Bytes& data) { Write(bundles_, rel, data, true); }

void Output::Write(const fs::path& root, const std::string& rel, const Bytes& data, bool isBundle) {
  const fs::path path = root / rel;
  EnsureDir(path.parent_path());
  // Write beside the target and rename, so a reader never sees half a file. Several build
  // trees may run the generator into one folder at once, so the temporary name is unique.
  fs::path tmp = path;
  tmp += ".part." + std::to_string(::getpid()) + "." +
         std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + tmp.string());
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
    if (!out) throw std::runtime_error("write failed for " + tmp.string());
  }
  std::error_code ec;
  fs::rename(tmp, path, ec);
  if (ec) throw std::runtime_error("cannot move " + tmp.string() + " into place: " + ec.message());
  // The lock covers only the list, so threads write their files in parallel. A file is noted after
  // its rename, so a failed one is never listed.
  std::lock_guard<std::mutex> lock(mu_);
  written_.push_back({rel, isBundle, data.size()});
}

// Suppose the old manifest has "A x.png" and this run did not write it. A full run deletes the
// file from the assets folder and drops the line; a partial run keeps both.
void Output::FinishManifest(bool full) {
  std::lock_guard<std::mutex> lock(mu_);
  // The set sorts the lines and merges duplicates, so the manifest does not depend on the order in
  // which threads finished.
  std::set<std::string> now;
  for (const auto& e : written_) now.insert((e.bundle ? "B " : "A ") + e.rel);

  // On a first run there is no manifest, the stream fails to open and the loop is skipped.
  std::ifstream old(assets_ / kManifest);
  std::string line;
  while (std::getline(old, line)) {
    // A line needs its two-character prefix and a name, which also ensures that rel.front() below
    // has a character to read.
    if (line.size() < 3 || now.count(line)) continue;
    if (!full) {
      now.insert(line);
      continue;
    }
    const std::string rel = line.substr(2);
    // Never follow a manifest line out of the output folders.
    if (rel.find("..") != std::string::npos || rel.front() == '/') continue;
    const fs::path p = (line[0] == 'B' ? bundles_ : assets_) / rel;
    std::error_code ec;
    // With an error code, a file that is already gone returns false: it is not counted and nothing
    // is thrown.
    if (fs::remove(p, ec)) ++removed_;
  }
  const fs::path manifest = assets_ / kManifest;
  fs::path tmp = manifest;
  tmp += ".part." + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::trunc);
    for (const auto& l : now) out << l << "\n";
  }
  std::error_code ec;
  fs::rename(tmp, manifest, ec);
}

Output::Totals Output::Summary() const {
  std::lock_guard<std::mutex> lock(mu_);
  Totals t;
  for (const auto& e : written_) {
    if (e.bundle) {
      ++t.bundleFiles;
      t.bundleBytes += e.size;
    } else {
      ++t.assetFiles;
      t.assetBytes += e.size;
    }
  }
  t.removed = removed_;
  return t;
}

uint64_t Output::AssetBytesUnder(std::string_view prefix) const {
  std::lock_guard<std::mutex> lock(mu_);
  uint64_t sum = 0;
  for (const auto& e : written_) {
    // substr stops at the end of a name shorter than the prefix, so such a name compares unequal
    // and does not throw.
    if (!e.bundle && std::string_view(e.rel).substr(0, prefix.size()) == prefix) sum += e.size;
  }
  return sum;
}

}  // namespace cg
