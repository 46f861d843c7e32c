// Content bundles: any file opens or is refused, and every entry is read within its limits,
// as each kind of asset, down to decoded pixels and samples.
#include <fstream>

#include "fuzz_support.h"
#include "platform/engine/animator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  const std::string file = fuzz::Scratch() + "/bundle";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto bundle = eng::AssetBundle::LoadFromFile(file);
  if (!bundle) return 0;
  std::string why;
  (void)bundle->VerifyEntries(why);
  using Kind = eng::Resources::AssetKind;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    for (Kind kind : {Kind::Text, Kind::Sprite, Kind::Audio, Kind::Controller}) {
      auto asset = bundle->LoadAny(name, kind);
      if (auto* sprite = dynamic_cast<eng::Sprite*>(asset.get())) (void)sprite->Pixels();
      if (auto* clip = dynamic_cast<eng::AudioClip*>(asset.get())) (void)clip->Samples();
    }
  }
  bundle->Unload(false);
  return 0;
}
