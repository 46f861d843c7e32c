#pragma once
// Draws the frame's draw list with SDL_Renderer at the window's own resolution, letterboxed to
// the reference screen. Each picture is kept as a texture already scaled to the size it is
// drawn at, so a frame is mostly 1:1 copies (the fast path of software renderers too). Text is
// rendered by SDL_ttf at its on-screen pixel size into a texture kept per text component, so an
// unchanged text costs one comparison per frame. Entries unused for a while are dropped.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "engine/render_list.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace eng::sdl {

/// Reference screen (runtime screen units, y up) to output pixels (y down).
struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;
  int outputW = 0, outputH = 0;
  SDL_FRect Map(const Rect& r, float screenH) const {
    return {offsetX + r.x * scale, offsetY + (screenH - (r.y + r.height)) * scale, r.width * scale, r.height * scale};
  }
  /// Output pixels (y down) to reference screen units (y up).
  Vec2 Unmap(float px, float py, float screenH) const {
    return {(px - offsetX) / scale, screenH - (py - offsetY) / scale};
  }
};
Letterbox ComputeLetterbox(int outputW, int outputH, int screenW, int screenH);

class SdlRenderer {
 public:
  explicit SdlRenderer(SDL_Renderer* renderer);
  ~SdlRenderer();
  /// Draws the scene: world sprites through the main camera, then the canvases.
  void Draw();
  const Letterbox& letterbox() const { return box_; }

  void DrawSprite(const Sprite& sprite, const SDL_FRect& dst, double angle, Color color, bool flipX,
                  bool flipY, float fill = 1, int fillMethod = 0, const SDL_FPoint* center = nullptr);
  void FillRect(const SDL_FRect& dst, Color color);
  /// `owner` identifies the text component: its texture is kept while its text, size and
  /// colour stay the same.
  void DrawText(const void* owner, std::string_view text, int size, bool bold, Color color, const SDL_FRect& box,
                int align);
  int cachedTexts() const { return static_cast<int>(texts_.size()); }
  int cachedPictures() const { return static_cast<int>(sprites_.size()); }

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    bool opaque = false;
  };
  const CachedTexture* TextureFor(const Sprite& sprite, int w, int h);
  /// Whether the list's first item is an opaque picture covering `area` (then nothing under
  /// it needs clearing).
  bool FirstItemCovers(const SDL_Rect& area);
  /// Clears the output outside `inside` (the letterbox bars).
  void ClearBars(const SDL_Rect& inside);
  TTF_Font* Font(int size, bool bold);
  void Evict();

  SDL_Renderer* renderer_;
  DrawList list_;
  Letterbox box_;
  std::map<std::tuple<const Sprite*, int, int>, CachedTexture> sprites_;  // (picture, w, h); 0,0 = own size
  struct SizeSeen {
    int w = 0, h = 0, frames = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<const Sprite*, SizeSeen> sizes_;
  struct CachedText : CachedTexture {
    std::string text;
    int size = 0;
    bool bold = false;
    uint32_t color = 0;
    int wrap = 0;  // the box width the text was wrapped to
  };
  std::unordered_map<const void*, CachedText> texts_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
  std::string regularFont_, boldFont_;
  uint64_t frame_ = 0;
};

}  // namespace eng::sdl
