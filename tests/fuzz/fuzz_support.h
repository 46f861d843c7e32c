#pragma once
// Shared by the fuzz targets: one quiet headless run for the targets that need the engine's
// services, and a scratch folder for those that go through files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

/// A folder of this process's own, kept for the whole run.
inline const std::string& Scratch() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() /
             ("tugbeat-fuzz-" + std::to_string(static_cast<long>(::getpid())));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

/// The run every target shares, with the generated assets and the log switched off.
inline eng::Runtime& Run() {
  static std::unique_ptr<eng::Runtime> runtime = [] {
    eng::Debug::SetEnabled(false);
    eng::RuntimeOptions o;
    o.storageDir = Scratch() + "/storage";
    o.assetsDir = TUGBEAT_TEST_ASSETS;
    return std::make_unique<eng::Runtime>(o);
  }();
  return *runtime;
}

}  // namespace fuzz
