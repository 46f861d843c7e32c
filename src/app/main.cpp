#include <cstdlib>
#include <iostream>

#include "app/desktop.h"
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
  if (!options->script.empty() || options->demo) options->headless = true;
  // Screenshots need a window, and under Xvfb DISPLAY is set; elsewhere fall back to headless.
  if (!options->headless && !display && options->screenshot.empty()) options->headless = true;
  if (!options->headless && !tugbeat::app::HaveDesktop()) options->headless = true;
  try {
    tugbeat::app::Host host(*options);
    host.Start();
    if (!options->headless) return tugbeat::app::RunDesktop(host);
    return host.RunHeadless();
  } catch (const std::exception& e) {
    std::cerr << "tugbeat: " << e.what() << "\n";
    return 1;
  }
}
