// Bundle lists: whatever the text, the list is filled or kept, and every name and address
// it ends up with is resolved without leaving the content server or the cache.
#include "content/bundles/asset_bundle_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  static const bool base = [] {
    Core::AssetBundleManager::SetBaseAddress("http://127.0.0.1:9/content/");
    return true;
  }();
  (void)base;
  Core::AssetBundleDatabase db;
  Core::AssetBundleManager::GetDataToDictionary(db, std::string(fuzz::Text(data, size)));
  for (const auto& [name, item] : db) {
    const std::string url = Core::AssetBundleManager::ResolveAddress(item.android);
    if (!url.empty() && !url.starts_with("http://127.0.0.1:9/")) __builtin_trap();
    const std::string file = Core::AssetBundleManager::CacheFile("/" + name);
    if (!file.empty() && file.find("/../") != std::string::npos) __builtin_trap();
  }
  return 0;
}
