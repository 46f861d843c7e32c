#include <cstdlib>
#include <iostream>

#include "app/host.h"
#include "app/options.h"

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
  bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  if (!options->headless && !options->script.empty()) options->headless = true;
  if (!options->headless && !display) options->headless = true;
  try {
    tugbeat::app::Host host(*options);
    host.Start();
    // The desktop backend arrives with its own issue; until then every run is headless.
    return host.RunHeadless();
  } catch (const std::exception& e) {
    std::cerr << "tugbeat: " << e.what() << "\n";
    return 1;
  }
}
