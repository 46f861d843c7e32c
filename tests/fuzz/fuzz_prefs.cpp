// Preferences: any file loads (or is set aside as unreadable) and saves again.
#include <fstream>

#include "fuzz_support.h"
#include "platform/engine/prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  const std::string file = fuzz::Scratch() + "/storage/prefs.json";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  eng::PlayerPrefs::Reload();
  (void)eng::PlayerPrefs::GetInt("FirstOpen", 0);
  (void)eng::PlayerPrefs::GetFloat("FirstOpen", 0);
  (void)eng::PlayerPrefs::GetString("FirstOpen", "");
  eng::PlayerPrefs::SetInt("TotalPlayKey", 1);
  eng::PlayerPrefs::Save();
  return 0;
}
