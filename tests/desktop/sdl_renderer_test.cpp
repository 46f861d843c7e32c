#include "engine/sdl/sdl_renderer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "engine/image_decode.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"
#include "support/asset_files.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

std::shared_ptr<Sprite> SolidPicture(int w, int h, uint32_t rgba, const std::string& name) {
  return detail::MakeSprite(
      std::make_shared<std::vector<uint8_t>>(tugbeat::test::MakePng(w, h, rgba)), nullptr, name);
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// The desktop renderer drawing the fixture's 1080x1920 screen into a 540x960 surface, as SDL's
// software renderer does for a window at phone size.
class SdlRendererTest : public tugbeat::test::EngineTest {
 protected:
  SdlRendererTest() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    draw_ = std::make_unique<sdl::SdlRenderer>(renderer_);
  }
  ~SdlRendererTest() override {
    draw_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  void Frame() {
    Frames(1);
    draw_->Draw();
    SDL_RenderPresent(renderer_);
  }
  /// Frames until `done` holds, giving the background thread time between them.
  bool FramesUntil(const std::function<bool()>& done, int most = 120) {
    for (int i = 0; i < most; ++i) {
      Frame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  Rgb At(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b;
    SDL_GetRGB(p, surface_->format, &r, &g, &b);
    return {r, g, b};
  }
  // A full-screen picture on a canvas of its own, above the canvases made before it.
  GameObject* Picture(const std::string& name, std::shared_ptr<Sprite> sprite, Vec2 size,
                      int order) {
    auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    auto* go = GameObject::Create(name + "-image", &canvas->gameObject());
    go->AddComponent<Image>()->sprite = std::move(sprite);
    go->transform().sizeDelta = size;
    return &canvas->gameObject();
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<sdl::SdlRenderer> draw_;
};

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0};

// Screen-sized pictures are scaled and converted off the main thread; what lies under an
// opaque screen-sized picture is not drawn but is made ready, so it shows the moment it is
// uncovered.
TEST_F(SdlRendererTest, LargePicturesArriveInTheirColoursAndAHiddenStageShowsAtOnceWhenUncovered) {
  Picture("stage", SolidPicture(1080, 1920, 0xff0000ffu, "stage"), {1080, 1920}, 0);
  GameObject* cover =
      Picture("cover", SolidPicture(1080, 1920, 0x0000ffffu, "cover"), {1080, 1920}, 1);
  Picture("badge", SolidPicture(100, 100, 0x00ff00ffu, "badge"), {100, 100}, 2);

  ASSERT_TRUE(FramesUntil([&] { return At(270, 300) == kBlue; })) << At(270, 300);
  EXPECT_EQ(At(270, 480), kGreen);  // small pictures over the cover are drawn as usual
  for (int i = 0; i < 30; ++i) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(At(270, 300), kBlue);

  cover->SetActive(false);
  Frame();
  EXPECT_EQ(At(270, 300), kRed);
  EXPECT_EQ(At(270, 480), kGreen);
}

// A background and its top strip, once they have stood still, are drawn as one layer that
// looks the same; a theme step shows the new background (the old one standing in while it is
// made, never a hole) with the strip still over it.
TEST_F(SdlRendererTest, SettledStageIsOneLayerThatAThemeStepRedraws) {
  GameObject* stage =
      Picture("stage", SolidPicture(1080, 1920, 0xff0000ffu, "stage"), {1080, 1920}, 0);
  auto* strip = GameObject::Create("strip", stage);
  strip->AddComponent<Image>()->sprite = SolidPicture(1080, 420, 0x00ff0080u, "strip");
  strip->transform().sizeDelta = {1080, 420};
  auto blended = [&](Rgb under) { return Rgb{under.r / 2, 128, under.b / 2}; };
  auto near = [](Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
  };
  const int sx = 270, sy = 480;  // inside the strip
  const int bx = 270, by = 100;  // background only

  ASSERT_TRUE(FramesUntil([&] { return near(At(sx, sy), blended(kRed)) && At(bx, by) == kRed; }))
      << At(sx, sy);
  EXPECT_EQ(draw_->layeredItems(), 0);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(draw_->layeredItems(), 2);
  EXPECT_TRUE(near(At(sx, sy), blended(kRed))) << At(sx, sy);
  EXPECT_EQ(At(bx, by), kRed);

  stage->transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite =
      SolidPicture(1080, 1920, 0x0000ffffu, "theme");
  bool arrived = FramesUntil([&] {
    Rgb b = At(bx, by), s = At(sx, sy);
    EXPECT_TRUE(b == kRed || b == kBlue) << b;
    EXPECT_TRUE(near(s, blended(b))) << s << " over " << b;
    return b == kBlue;
  });
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(near(At(sx, sy), blended(kBlue))) << At(sx, sy);
}

// Plain rectangles: an opaque one and a large see-through one (drawn as strips of its colour)
// give the colours a blend would, up to their edges and no further.
TEST_F(SdlRendererTest, FillsBlendLikeABlendAndStopAtTheirEdges) {
  Picture("stage", SolidPicture(1080, 1920, 0xff0000ffu, "stage"), {1080, 1920}, 0);
  auto* canvas = GameObject::Create("fills")->AddComponent<Canvas>();
  canvas->sortingOrder = 1;
  auto fill = [&](Color c, Vec2 at, Vec2 size) {
    auto* go = GameObject::Create("fill", &canvas->gameObject());
    auto* image = go->AddComponent<Image>();
    image->color = c;
    go->transform().anchoredPosition = at;
    go->transform().sizeDelta = size;
  };
  fill({0, 0, 0, 0.5f}, {0, 0}, {700, 500});  // 350x250 on the surface: 355..604 down
  fill({0, 0, 1, 1}, {0, -700}, {200, 200});  // opaque, small
  ASSERT_TRUE(FramesUntil([&] { return At(270, 100) == kRed; }));
  auto near = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) <= 2 && a.g == b.g && a.b == b.b; };
  const Rgb dimmed{127, 0, 0};
  EXPECT_TRUE(near(At(270, 480), dimmed)) << At(270, 480);
  EXPECT_TRUE(near(At(96, 356), dimmed)) << At(96, 356);
  EXPECT_TRUE(near(At(444, 603), dimmed)) << At(444, 603);  // inside the last, partial strip
  EXPECT_EQ(At(270, 607), kRed);
  EXPECT_EQ(At(92, 480), kRed);
  EXPECT_EQ(At(448, 480), kRed);
  EXPECT_EQ(At(270, 830), kBlue);
  EXPECT_EQ(draw_->cachedStrips(), 1);
}

// A turned picture is turned once into a texture of its own and copied from then on: it
// must land where the renderer's own turning puts it (turned the right way about its centre),
// blend by its alpha once, not twice, and follow a turn that changes every frame.
TEST_F(SdlRendererTest, ATurnedPictureShowsTurnedTheRightWayAndFollowsItsTurn) {
  Picture("stage", SolidPicture(1080, 1920, 0xff0000ffu, "stage"), {1080, 1920}, 0);
  auto* canvas = GameObject::Create("beams")->AddComponent<Canvas>();
  canvas->sortingOrder = 1;
  auto* bar = GameObject::Create("bar", &canvas->gameObject());
  auto* image = bar->AddComponent<Image>();
  image->sprite = SolidPicture(200, 1200, 0x00ff00ffu, "bar");
  bar->transform().sizeDelta = {200, 1200};  // 100 x 600 on the surface, about its centre
  bar->transform().localEulerAngles.z = 30;  // counter-clockwise: its top end leans left
  auto near = [](Rgb a, Rgb b) {
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
  };
  // 200 pixels from the centre (270, 480) along the bar, and the same point mirrored.
  const int lx = 270 - 100, rx = 270 + 100, y = 480 - 173;
  ASSERT_TRUE(FramesUntil([&] {
    return At(lx, y) == kGreen && At(rx, y) == kRed && draw_->turnedPictures() == 1;
  })) << At(lx, y)
      << At(rx, y);
  EXPECT_EQ(At(270, 280), kRed) << "upright, the bar would cover this";
  EXPECT_EQ(At(270, 480), kGreen);

  image->color.a = 0.5f;
  Frame();
  EXPECT_TRUE(near(At(lx, y), Rgb{127, 128, 0})) << At(lx, y);
  EXPECT_EQ(At(rx, y), kRed);

  image->color.a = 1;
  for (float turn : {-30.0f, -25.0f, -30.0f}) {  // a swing: drawn as it goes
    bar->transform().localEulerAngles.z = turn;
    Frame();
  }
  EXPECT_EQ(At(rx, y), kGreen);
  EXPECT_EQ(At(lx, y), kRed);
}

// Hands out one block over and over, so a picture made after another is freed takes its
// address, as the heap often gives it when a song list swaps its cards' portraits.
template <class T>
struct OneBlock {
  using value_type = T;
  alignas(64) static inline unsigned char block[4096];
  OneBlock() = default;
  template <class U>
  OneBlock(const OneBlock<U>&) {}
  T* allocate(size_t n) {
    EXPECT_LE(n * sizeof(T), sizeof block);
    return reinterpret_cast<T*>(block);
  }
  void deallocate(T*, size_t) {}
  template <class U>
  bool operator==(const OneBlock<U>&) const {
    return true;
  }
};

// A new picture at a freed one's address and of its size shows its own pixels, not the texture
// kept for the old one.
TEST_F(SdlRendererTest, APictureAtAFreedPicturesAddressShowsItsOwnPixels) {
  auto* card = Picture("card", nullptr, {200, 200}, 0);
  Image* portrait = card->transform().GetChild(0)->gameObject().GetComponent<Image>();
  const Sprite* address = nullptr;
  for (uint32_t rgba : {0xff0000ffu, 0x0000ffffu, 0x00ff00ffu}) {
    portrait->sprite.reset();
    portrait->sprite =
        std::allocate_shared<Sprite>(OneBlock<Sprite>(), *SolidPicture(200, 200, rgba, "portrait"));
    if (address) {
      ASSERT_EQ(portrait->sprite.get(), address);
    }
    address = portrait->sprite.get();
    const Rgb want{static_cast<int>(rgba >> 24), static_cast<int>(rgba >> 16 & 0xff),
                   static_cast<int>(rgba >> 8 & 0xff)};
    EXPECT_TRUE(FramesUntil([&] { return At(270, 480) == want; }, 10)) << At(270, 480);
  }
}

}  // namespace
