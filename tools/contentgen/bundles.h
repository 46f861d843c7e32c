#pragma once
// Content bundles: zip archives of named assets, written byte-for-byte the same every run.
#include <string>
#include <vector>

#include "output.h"

namespace cg {

struct BundleEntry {
  std::string name;  // entry name with extension, e.g. "Inst-Foo.mp3"
  Bytes data;
};

/// A zip archive of `entries` in the given order. Already-compressed data (PNG, Ogg) is
/// stored, text is deflated; every entry carries the same fixed time stamp.
Bytes MakeBundle(const std::vector<BundleEntry>& entries);

}  // namespace cg
