// The five catalogue assets: read by field name, a fault is an exception with a message.
#include <nlohmann/json.hpp>

#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/catalogue/config_rewards.h"
#include "content/catalogue/config_skin.h"
#include "fuzz_support.h"

namespace {
template <class T>
void ReadAs(const nlohmann::json& doc) {
  T out;
  try {
    T::Read(doc, out);
  } catch (const std::exception&) {
    // a bad file: reported by the loader, not a crash
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto doc = nlohmann::json::parse(fuzz::Text(data, size), nullptr, false);
  if (doc.is_discarded()) return 0;
  ReadAs<Core::ConfigGameplay>(doc);
  ReadAs<Core::ConfigMod>(doc);
  ReadAs<Core::ConfigSkin>(doc);
  ReadAs<Core::ConfigDailyLogin>(doc);
  ReadAs<Core::ConfigLuckyDraw>(doc);
  return 0;
}
