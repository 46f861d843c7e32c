/*
 * Turns each folder flag that cannot work into one line of text for main to print, or nothing when
 * the run may go on. CheckFlags stops at the first failure. The storage check creates the folder
 * and writes a probe file into it, while the other checks only look. ScratchStorage ties a
 * temporary folder to an object's lifetime, so it must outlive the run that stores there.
 */
#include "app/flag_checks.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/catalogue/config_rewards.h"
#include "content/catalogue/config_skin.h"

namespace tugbeat::app {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> CheckAssets(const std::string& dir) {
  const std::string_view catalogue[] = {
      Core::ConfigGameplay::kResourcePath, Core::ConfigMod::kResourcePath,
      Core::ConfigSkin::kResourcePath, Core::ConfigDailyLogin::kResourcePath,
      Core::ConfigLuckyDraw::kResourcePath};
  for (std::string_view part : catalogue) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(dir) / (std::string(part) + ".json"), ec))
      return "the assets folder '" + dir + "' holds no catalogue ('" + std::string(part) +
             ".json' is missing); give --assets the generated assets folder";
  }
  return std::nullopt;
}

std::optional<std::string> CheckStorage(const std::string& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec))
    return "cannot create the storage folder '" + dir +
           "': " + (ec ? ec.message() : "not a folder");
  // Only a real write tells: permissions, a read-only mount or a full disk all show here.
  const fs::path probe = fs::path(dir) / (".write-check-" + std::to_string(::getpid()));
  // Cleared so that a code left by an earlier call is not given as the cause; if it is still 0
  // afterwards, the message falls back to "the write failed".
  errno = 0;
  bool written = false;
  {
    std::ofstream out(probe);
    // The flush pushes the two bytes out of the stream's buffer, so a full disk fails here and not
    // unseen at close.
    written = static_cast<bool>(out << "ok" << std::flush);
  }
  // Saved before the remove below, which can change errno.
  const int err = errno;
  fs::remove(probe, ec);
  if (!written)
    return "cannot write to the storage folder '" + dir +
           "': " + (err ? std::generic_category().message(err) : std::string("the write failed"));
  return std::nullopt;
}

std::optional<std::string> CheckScreenshot(const std::string& file) {
  fs::path folder = fs::path(file).parent_path();
  // A bare name such as a.png has no parent path and lands in the current folder; shots/a.png has
  // shots checked.
  if (folder.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return "--screenshot: the folder '" + folder.string() + "' does not exist";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckFlags(const Options& o) {
  if (auto e = CheckAssets(o.assets.empty() ? std::string(TUGBEAT_DEFAULT_ASSETS) : o.assets))
    return e;
  if (!o.storage.empty())
    if (auto e = CheckStorage(o.storage)) return e;
  if (!o.screenshot.empty())
    if (auto e = CheckScreenshot(o.screenshot)) return e;
  for (const std::string& dir : o.songsDirs) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return "--songs: the folder '" + dir + "' does not exist";
  }
  return std::nullopt;
}

ScratchStorage::ScratchStorage() {
  std::string pattern = (fs::temp_directory_path() / "tugbeat-demo-XXXXXX").string();
  // mkdtemp swaps the X's for a unique suffix inside pattern itself, so path_ is set only after it
  // succeeds.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot make a storage folder for the demo");
  path_ = pattern;
}

ScratchStorage::~ScratchStorage() {
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

}  // namespace tugbeat::app
