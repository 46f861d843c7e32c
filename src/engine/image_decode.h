#pragma once
// PNG sprites: the size comes from the header so headless runs never decode pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/resources.h"

namespace eng::detail {

/// Width and height from the IHDR chunk; false when the bytes are not a PNG.
bool PngSize(const std::vector<uint8_t>& bytes, int& width, int& height);

/// RGBA pixels; false (with `error` set) when the bytes do not decode.
bool DecodePng(const std::vector<uint8_t>& bytes, ImageData& out, std::string& error);

/// A sprite over PNG bytes, with the optional sidecar {"pivot":[x,y],"ppu":N}. Null (and an
/// error logged naming `what`) when the bytes are not a PNG; a broken sidecar is reported
/// and the defaults are kept.
std::shared_ptr<Sprite> MakeSprite(std::shared_ptr<const std::vector<uint8_t>> png,
                                   const std::string* sidecar, const std::string& what);

}  // namespace eng::detail
