#pragma once
// Builds a Runtime for the chosen flags, installs the game into it and runs it.
#include <iosfwd>
#include <memory>
#include <string>

#include "app/driver.h"
#include "app/options.h"
#include "platform/engine/runtime.h"

namespace tugbeat::app {

/// Default private storage: $XDG_DATA_HOME/tugbeat or ~/.local/share/tugbeat.
std::string DefaultStorageDir();

class Host {
 public:
  explicit Host(Options options);
  ~Host();
  eng::Runtime& runtime() { return *runtime_; }
  Driver& driver() { return *driver_; }
  const Options& options() const { return options_; }

  /// Registers the scenes and start-up hooks and loads the first scene.
  void Start();
  /// Headless main loop: the driver script, the demo, or frames until quit / --frames.
  int RunHeadless();

 private:
  Options options_;
  std::unique_ptr<eng::Runtime> runtime_;
  std::unique_ptr<Driver> driver_;
};

/// What the game adds to a host: scenes, start-up hooks, driver state. Defined in game_install.cpp.
void InstallGame(Host& host);
/// The first screen's part: the Preload scene, the SDK stand-ins' settings, driver state.
/// Defined in startup_install.cpp.
void InstallStartup(Host& host);
/// A run that starts in the game scene starts the SDK stand-ins as the first screen would,
/// without the screen. Defined in startup_install.cpp.
void StartPastFirstScreen(Host& host);
/// The scene the game starts in: Preload, unless --scene Main or a song to start.
std::string FirstScene(const Options& options);
/// After the first scene loaded: starts `--song` (or the demo song) when asked.
void AfterStart(Host& host);
/// Refuses (FlagError) a `--song` that is malformed or names no song of the catalogue.
void CheckSongFlag(const Options& options);
/// "M,W,S  name" for every song of the catalogue. Returns the exit code.
int ListSongs(std::ostream& out);
/// The demo battle: plays a song with autoplay and prints the result. Returns the exit code.
int RunDemo(Host& host);

}  // namespace tugbeat::app
