/*
 * Owns the runtime and its driver for one run and decides what steps the frames. The constructor
 * fills in default folders and loads the songs, Start installs the game and loads the first scene,
 * and RunHeadless then runs a script, the demo or plain frames, in that order of preference. Start
 * must come before RunHeadless.
 */
#include "app/host.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "content/import/song_library.h"
#include "platform/engine_all.h"
#include "platform/wall_clock.h"

namespace tugbeat::app {

// A variable that is set but empty counts as unset; with neither, the folder is relative to the
// current one.
std::string DefaultStorageDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/tugbeat";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/tugbeat";
  return ".tugbeat";
}

Host::Host(Options options) : options_(std::move(options)) {
  eng::RuntimeOptions ro;
  ro.storageDir = options_.storage.empty() ? DefaultStorageDir() : options_.storage;
  ro.assetsDir = options_.assets.empty() ? std::string(TUGBEAT_DEFAULT_ASSETS) : options_.assets;
  ro.seed = options_.seed;
  runtime_ = std::make_unique<eng::Runtime>(ro);
  driver_ = std::make_unique<Driver>(*runtime_);
  // The library is shared by the whole process, so folders of an earlier Host are dropped first.
  Core::Import::SongLibrary::Reset();
  for (const std::string& dir : options_.songsDirs) Core::Import::SongLibrary::AddFolder(dir);
}

Host::~Host() {
  // The driver was built on a reference to the runtime, so it goes first.
  driver_.reset();
  runtime_.reset();
}

void Host::Start() {
  // Before the first scene: the save's first initialisation already reads the clock.
  if (!options_.now.empty())
    if (auto start = wallclock::ParseIso8601(options_.now)) wallclock::StartAt(*start);
  InstallGame(*this);
  CheckSongFlag(options_);  // before the scene loads and logs
  eng::SceneManager::LoadScene(FirstScene(options_));
  StartPastFirstScreen(*this);
  AfterStart(*this);
}

int Host::RunHeadless() {
  if (!options_.script.empty()) {
    if (options_.script == "-") return driver_->Run(std::cin, std::cout);
    std::ifstream in(options_.script);
    if (!in) {
      std::cerr << "tugbeat: cannot open script '" << options_.script << "'\n";
      return 2;
    }
    return driver_->Run(in, std::cout);
  }
  if (options_.demo) return RunDemo(*this);
  long long frames = options_.frames;
  // ParseOptions refuses a negative --frames, so a negative count here means the flag was not
  // given.
  if (frames < 0)
    std::cerr << "tugbeat: running headless with nothing to drive it (no --script, --demo or "
                 "--frames); stop it with Ctrl-C\n";
  for (long long i = 0; (frames < 0 || i < frames) && !runtime_->quitRequested(); ++i)
    runtime_->Step();
  if (!runtime_->quitRequested()) runtime_->Quit();
  return 0;
}

}  // namespace tugbeat::app
