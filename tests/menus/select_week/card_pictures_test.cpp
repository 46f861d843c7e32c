#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include "engine/render_list.h"
#include "engine/sdl/sdl_renderer.h"
#include "hub_fixture.h"
#include "menus/select_week/song_item.h"
#include "platform/engine/runtime.h"

namespace tugbeat::test::hub {
namespace {

// The desktop renderer into a software surface at phone size, as the window draws.
struct SoftwareScreen {
  SoftwareScreen() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    draw = std::make_unique<eng::sdl::SdlRenderer>(renderer);
  }
  ~SoftwareScreen() {
    draw.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  void Draw() {
    draw->Draw();
    SDL_RenderPresent(renderer);
  }
  Uint32 At(int x, int y) const {
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint32*>(row)[x] & 0xffffffu;
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<eng::sdl::SdlRenderer> draw;
};

class CardPicturesTest : public HubTest {
 protected:
  /// Taps a tab and plays on, the window drawing every frame, until its cards have their
  /// portraits.
  void SwitchTo(int mode) {
    Tap("UISelectWeek/topBar/btnMode" + std::to_string(mode));
    for (int i = 0; i < 20; ++i) {
      Frames(1);
      window_.Draw();
    }
  }
  /// How many pixels of each visible card's portrait differ from what a renderer that saw
  /// nothing before draws from the same tree: the tree names the right pictures.
  std::string WrongPortraits() {
    SoftwareScreen fresh;
    for (int i = 0; i < 4; ++i) fresh.Draw();  // past the frames a new size is drawn unscaled
    window_.Draw();
    eng::DrawList list;
    list.Build();
    std::ostringstream wrong;
    for (int card = 0; card < 4; ++card) {
      Core::SongItem* item = CardItem(card);
      if (!item || !item->imgIcon || !item->gameObject().activeInHierarchy()) continue;
      for (const eng::DrawItem& d : list.items()) {
        if (d.source != item->imgIcon.get()) continue;
        SDL_FRect r =
            window_.draw->letterbox().Map(d.screenRect, static_cast<float>(eng::Screen::height()));
        int differ = 0, all = 0;
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.h) - 2; y += 2)
          for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.w) - 2; x += 2) {
            if (x < 0 || y < 0 || x >= 540 || y >= 960) continue;
            ++all;
            differ += window_.At(x, y) != fresh.At(x, y);
          }
        if (all == 0 || differ * 20 > all)
          wrong << "card " << card << " (" << d.sprite->path << "): " << differ << " of " << all
                << " pixels differ\n";
      }
    }
    return wrong.str();
  }
  SoftwareScreen window_;
};

TEST_F(CardPicturesTest, CardsShowTheirOwnPortraitsAfterSwitchingTabsBackAndForth) {
  // The song list brings up its hot-song notice half a second in; a player closes it before
  // reaching the tabs below it.
  for (int i = 0; i < 60 && !Active("UINotyNewSong"); ++i) Frames(1);
  if (Active("UINotyNewSong")) Tap("UINotyNewSong/imgPanel/btnClose");
  for (int mode : {1, 2, 1, 2, 1}) {
    SwitchTo(mode);
    EXPECT_EQ(WrongPortraits(), "") << "after switching to tab " << mode;
  }
}

}  // namespace
}  // namespace tugbeat::test::hub
