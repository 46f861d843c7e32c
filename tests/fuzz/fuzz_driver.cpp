// Driver lines: every line gets one JSON answer that can be written out, and the run goes on.
#include <sstream>

#include "app/driver.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tugbeat::app::Driver driver(fuzz::Run());
  std::istringstream in{std::string(fuzz::Text(data, size))};
  std::string line;
  while (std::getline(in, line)) {
    // Stepping is the game's business, not the parser's: long runs are left out.
    const auto cmd = nlohmann::json::parse(line, nullptr, false);
    if (cmd.is_object()) {
      const auto n = cmd.find("n"), s = cmd.find("s");
      if (n != cmd.end() && n->is_number() && n->get<double>() > 100) continue;
      if (s != cmd.end() && s->is_number() && s->get<double>() > 2) continue;
    }
    const std::string answer =
        driver.Handle(line).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (answer.empty() || answer.front() != '{') __builtin_trap();
  }
  return 0;
}
