// The picture and sound decoders on raw bytes, with the sprite settings beside them.
#include "engine/audio_decode.h"
#include "engine/image_decode.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Run();
  const std::vector<uint8_t> bytes(data, data + size);
  std::string error;
  eng::ImageData image;
  (void)eng::detail::DecodePng(bytes, image, error);
  eng::detail::AudioInfo info;
  (void)eng::detail::ProbeAudio(bytes, info, error);
  std::vector<float> samples;
  (void)eng::detail::DecodeAudio(bytes, samples, error);
  const std::string sidecar(fuzz::Text(data, size));
  (void)eng::detail::MakeSprite(std::make_shared<const std::vector<uint8_t>>(bytes), &sidecar,
                                "fuzz");
  return 0;
}
