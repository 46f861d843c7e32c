// The remote configuration document as fetched: any bytes end in values the game can use,
// and a document is cached as the last good one only when every value it holds was good.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "analytics/remote_config_manager.h"
#include "fuzz_support.h"
#include "sdk/remote_config_client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Kestrune::RemoteConfigManager;
  fuzz::Run();
  static const bool defaults = [] {
    RemoteConfigManager::SetupDefaultConfigs();
    return true;
  }();
  (void)defaults;
  auto& client = analytics::remote::RemoteConfigClient::Current();
  const std::string cache = fuzz::Scratch() + "/storage/remote-config.json";
  std::filesystem::create_directories(fuzz::Scratch() + "/storage");
  std::remove(cache.c_str());
  client.active.clear();
  client.fetched.reset();

  const std::string body(fuzz::Text(data, size));
  client.Complete("fuzz://document", body, "", nullptr);
  analytics::remote::ActivateAsync(nullptr);
  RemoteConfigManager::SetupRemoteConfigs();

  if (RemoteConfigManager::interstitialCappingTime() < 0) __builtin_trap();
  if (RemoteConfigManager::interstitialStartLevel() < 0) __builtin_trap();
  // Whatever is in force passes the game's own checks.
  for (const auto& [key, value] : client.active)
    if (!RemoteConfigManager::CheckValue(key, {value}).empty()) __builtin_trap();

  if (std::filesystem::exists(cache)) {
    std::ifstream in(cache, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    if (kept != body) __builtin_trap();
    std::string why;
    auto doc = analytics::remote::ParseDocument(kept, why);
    if (!doc) __builtin_trap();
    for (const auto& [key, value] : *doc)
      if (!RemoteConfigManager::CheckValue(key, {value}).empty()) __builtin_trap();
    if (*doc != client.active) __builtin_trap();
  }
  return 0;
}
