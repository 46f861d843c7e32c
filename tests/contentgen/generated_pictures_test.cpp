#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/image_decode.h"
#include "generated_files.h"

namespace {

// A full-screen house advert sits in a rounded frame: its card must be clear past its own
// rounded corners, or the shine drawn over the card shows outside the frame.
TEST(GeneratedPictures, HouseAdvertCardsAreClearOutsideTheirRoundedCorners) {
  for (const char* card : {"song_0", "song_1", "song_2", "skin_0", "skin_1"}) {
    const auto png = gen::ReadFile(gen::Assets(std::string("UI/HouseAds/") + card + ".png"));
    ASSERT_TRUE(png) << card;
    eng::ImageData image;
    std::string error;
    ASSERT_TRUE(
        eng::detail::DecodePng(std::vector<uint8_t>(png->begin(), png->end()), image, error))
        << card << ": " << error;
    const int w = image.width, h = image.height;
    for (auto [x, y] : {std::pair{4, 4}, {w - 5, 4}, {4, h - 5}, {w - 5, h - 5}}) {
      const uint8_t alpha = image.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
      EXPECT_EQ(alpha, 0) << card << " at " << x << "," << y;
    }
  }
}

}  // namespace
