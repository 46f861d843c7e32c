#pragma once
// Draws the frame's draw list with SDL_Renderer. Sprite textures are made once per sprite;
// text is rendered by SDL_ttf into textures cached by (text, size, colour), so unchanged text
// costs nothing per frame. Entries unused for a while are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render_list.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace eng::sdl {

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  /// Draws the scene: world sprites through the main camera, then the canvases.
  void Draw();

  void DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angle, Color color, bool flipX,
                  bool flipY, float fill = 1, int fillMethod = 0, const SDL_FPoint* center = nullptr);
  void FillRect(const SDL_FRect& dst, Color color);
  /// `owner` identifies the text component: its texture is kept while its text, size and
  /// colour stay the same, so an unchanged text costs one comparison per frame.
  void DrawText(const void* owner, std::string_view text, int size, bool bold, Color color, const SDL_FRect& box,
                int align);
  int cachedTexts() const { return static_cast<int>(texts_.size()); }

 private:
  SDL_Texture* TextureFor(const Sprite& sprite);
  TTF_Font* Font(int size, bool bold);
  void Evict();

  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  DrawList list_;
  std::unordered_map<const Sprite*, CachedTexture> sprites_;
  struct CachedText : CachedTexture {
    std::string text;
    int size = 0;
    bool bold = false;
    uint32_t color = 0;
  };
  std::unordered_map<const void*, CachedText> texts_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string regularFont_, boldFont_;
  uint64_t frame_ = 0;
};

}  // namespace eng::sdl
