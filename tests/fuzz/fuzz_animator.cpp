// Animator controllers: a controller or null with the fault logged.
#include "engine/animator_json.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  auto controller = eng::detail::ParseAnimatorController(
      std::string(fuzz::Text(data, size)), "fuzz",
      [](const std::string&) -> std::shared_ptr<const eng::Sprite> { return nullptr; });
  (void)controller;
  return 0;
}
