#pragma once
// Shared by packaged resources and content bundles. Not for game code.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/routine.h"

namespace eng::detail {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

/// The whole file, or null when it cannot be opened.
Bytes ReadBytes(const std::filesystem::path& file);

/// Runs `finish` and completes `op` at the start of the next frame: what "asynchronous"
/// means headless, and the same order on every run.
void CompleteNextFrame(std::shared_ptr<AsyncOperation> op, std::function<void()> finish);

}  // namespace eng::detail
