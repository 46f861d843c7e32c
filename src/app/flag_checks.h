#pragma once
// Checks of the flags that need the file system, made before anything runs, so a wrong
// folder is one clear line rather than a run that fails bit by bit.
#include <optional>
#include <string>

#include "app/options.h"

namespace tugbeat::app {

/// The first problem with the assets folder, the storage folder or the screenshot's folder.
std::optional<std::string> CheckFlags(const Options& options);

/// A private storage folder of its own for a run that must leave the player's save alone
/// (the demo); removed with everything in it when this goes.
class ScratchStorage {
 public:
  ScratchStorage();
  ~ScratchStorage();
  ScratchStorage(const ScratchStorage&) = delete;
  ScratchStorage& operator=(const ScratchStorage&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace tugbeat::app
