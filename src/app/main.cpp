#include <cstdlib>
#include <iostream>

#include "app/analytics_setup.h"
#include "app/desktop.h"
#include "app/flag_checks.h"
#include "app/host.h"
#include "app/options.h"
#include "app/storage_lock.h"
#include "app/web_bridge.h"
#include "content/import/folder_import.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = tugbeat::app::ParseOptions(args, error);
  if (!options) {
    std::cerr << "tugbeat: " << error << "\n";
    return 2;
  }
  if (options->help) {
    std::cout << tugbeat::app::HelpText();
    return 0;
  }
  if (!options->importReport.empty()) {
    // Reads files only: no run, no storage, no window.
    const auto songs = Core::Import::ImportFolder(options->importReport);
    std::cout << Core::Import::ImportReport(songs);
    return songs.size() == 1 && songs[0].file == options->importReport && !songs[0].Ok() ? 2 : 0;
  }
#ifdef __EMSCRIPTEN__
  bool display = true;  // the page's canvas
#else
  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#endif
  if (!options->script.empty() || options->demo || options->events || options->listSongs)
    options->headless = true;
  // A screenshot asks for a window (SDL's dummy driver can give one without a display).
  if (!options->headless && !display && options->screenshot.empty()) {
    std::cerr
        << "tugbeat: no display to open a window on; run 'tugbeat --headless --demo' for a demo "
           "battle, or 'tugbeat --headless --script FILE' to drive the game\n";
    return 2;
  }
  if (!options->headless && !tugbeat::app::HaveDesktop()) options->headless = true;
  if (options->headless && !options->screenshot.empty()) {
    std::cerr << "tugbeat: --screenshot needs the game's window, and this run is headless\n";
    return 2;
  }
  // The demo's autoplay score is not the player's: it plays in a storage of its own.
  std::optional<tugbeat::app::ScratchStorage> demoStorage;
  if (options->demo && options->storage.empty()) options->storage = demoStorage.emplace().path();
  if (options->storage.empty()) options->storage = tugbeat::app::DefaultStorageDir();
  if (auto problem = tugbeat::app::CheckFlags(*options)) {
    std::cerr << "tugbeat: " << *problem << "\n";
    return 2;
  }
  // Listing the queued events only reads; a run of the game needs the folder to itself.
  std::optional<tugbeat::app::StorageLock> lock;
  if (!options->events && !lock.emplace(options->storage).held()) {
    std::cerr << "tugbeat: " << lock->why() << "\n";
    return 2;
  }
  tugbeat::app::ConnectPageStorage();
  try {
    if (options->events) return tugbeat::app::ListQueuedEvents(options->storage, std::cout);
#ifdef __EMSCRIPTEN__
    // The browser calls the frames after main has gone: the game outlives main's frame.
    auto& host = *new tugbeat::app::Host(*options);
#else
    tugbeat::app::Host host(*options);
#endif
    if (options->listSongs) return tugbeat::app::ListSongs(std::cout);
    host.Start();
    tugbeat::app::ExposeToPage(host);
    if (!options->headless) return tugbeat::app::RunDesktop(host);
    return host.RunHeadless();
  } catch (const tugbeat::app::FlagError& e) {
    std::cerr << "tugbeat: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "tugbeat: " << e.what() << "\n";
    return 1;
  }
}
