#pragma once
// Reading a small file that someone outside the game names (a flag, a setting, a file://
// address). Only a regular file within the limit is read: a FIFO, a device or a folder is
// refused at once, so a wrong name is one clear line rather than a hang or a run out of memory.
#include <cstddef>
#include <string>

namespace files {

/// Files given with a flag (SDK behaviour, build settings) are at most this large.
constexpr size_t kMaxFlagFileBytes = 1u << 20;

/// Reads all of `path` into `text`. On a fault returns false and says why in `error`
/// ("is not a regular file", "is larger than 1048576 bytes", or the system's reason).
bool ReadSmallFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

}  // namespace files
