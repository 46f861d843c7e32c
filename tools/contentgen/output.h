#pragma once
// Where generated files go. Thread-safe: jobs on several threads write through one Output.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cg {

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(std::string_view s) { return Bytes(s.begin(), s.end()); }

class Output {
 public:
  Output(std::filesystem::path assets, std::filesystem::path bundles);

  /// Writes `rel` (with extension) under the packaged-assets folder.
  void Asset(const std::string& rel, const Bytes& data);
  void Asset(const std::string& rel, std::string_view text) { Asset(rel, ToBytes(text)); }
  /// Writes `rel` under the served bundles folder.
  void Bundle(const std::string& rel, const Bytes& data);

  /// Records this run's file list. After a full run (`full`), files that an earlier run wrote
  /// and this one did not are removed; only files named in the previous list ever are. A
  /// partial run (--only) removes nothing and keeps the earlier entries.
  void FinishManifest(bool full);

  struct Totals {
    size_t assetFiles = 0, bundleFiles = 0;
    uint64_t assetBytes = 0, bundleBytes = 0;
    size_t removed = 0;
  };
  Totals Summary() const;
  /// Sum of sizes of files whose path starts with `prefix` (e.g. "Sounds/").
  uint64_t AssetBytesUnder(std::string_view prefix) const;

 private:
  void Write(const std::filesystem::path& root, const std::string& rel, const Bytes& data,
             bool isBundle);
  std::filesystem::path assets_, bundles_;
  mutable std::mutex mu_;
  struct Entry {
    std::string rel;
    bool bundle;
    uint64_t size;
  };
  std::vector<Entry> written_;
  size_t removed_ = 0;
};

}  // namespace cg
