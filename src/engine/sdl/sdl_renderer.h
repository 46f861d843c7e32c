#pragma once
// Draws the frame's draw list with SDL_Renderer at the window's own resolution, letterboxed to
// the reference screen. Each picture is kept as a texture already scaled to the size it is
// drawn at, so a frame is mostly 1:1 copies (the fast path of software renderers too). Text is
// rendered by SDL_ttf at its on-screen pixel size into a texture kept per text component, so an
// unchanged text costs one comparison per frame. Entries unused for a while are dropped. A
// large picture's texture is scaled and converted on the background thread; the frame only
// uploads it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/render_list.h"
#include "platform/engine/math.h"
#include "platform/engine/resources.h"

namespace eng::sdl {

/// Reference screen (runtime screen units, y up) to output pixels (y down).
struct Letterbox {
  float scale = 1, offsetX = 0, offsetY = 0;
  int outputW = 0, outputH = 0;
  SDL_FRect Map(const Rect& r, float screenH) const {
    return {offsetX + r.x * scale, offsetY + (screenH - (r.y + r.height)) * scale, r.width * scale,
            r.height * scale};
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
                  bool flipY, float fill = 1, int fillMethod = 0,
                  const SDL_FPoint* center = nullptr, const Component* source = nullptr);
  void FillRect(const SDL_FRect& dst, Color color);
  /// How many see-through fill colours have a strip texture.
  int cachedStrips() const { return static_cast<int>(strips_.size()); }
  /// `owner` identifies the text component: its texture is kept while its text, size and
  /// colour stay the same.
  void DrawText(const void* owner, std::string_view text, int size, bool bold, Color color,
                const SDL_FRect& box, int align);
  int cachedTexts() const { return static_cast<int>(texts_.size()); }
  int cachedPictures() const { return static_cast<int>(sprites_.size()); }
  /// Turned pictures kept as textures of their own.
  int turnedPictures() const {
    int n = 0;
    for (const auto& [key, t] : turned_) n += t.texture != nullptr;
    return n;
  }
  /// How many of the frame's back items were drawn through the stage layer.
  int layeredItems() const { return static_cast<int>(layerCount_); }

 private:
  struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    bool opaque = false;
  };
  /// Pixels of a picture ready to upload: scaled to the size drawn and in the textures' format.
  struct Prepared {
    ~Prepared() { SDL_FreeSurface(surface); }
    std::atomic<bool> done{false};
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    uint64_t lastUsed = 0;
    // Main thread: the texture being filled and the rows copied so far.
    SDL_Texture* texture = nullptr;
    int rows = 0;
    std::string path;  // for the work trace
  };
  using TextureKey = std::tuple<uint64_t, int, int>;  // (picture's serial, w, h); 0,0 = own size
  const CachedTexture* TextureFor(const Sprite& sprite, int w, int h);
  /// TextureFor, or while that has nothing, the texture `source` showed last.
  const CachedTexture* PictureFor(const Component* source, const Sprite& sprite, int w, int h);
  /// An empty texture the size and format of the prepared pixels, blending unless opaque.
  SDL_Texture* MakeTexture(const Prepared& prepared);
  /// Makes the texture from prepared pixels and keeps it under `key`.
  const CachedTexture* Upload(const TextureKey& key, const Prepared& prepared);
  /// Spends this frame's upload budget on the pictures asked for in it and not yet uploaded.
  void AdvanceUploads();
  void Forget(Prepared& prepared);
  struct CachedText;
  /// Where an item is drawn, in output pixels.
  SDL_FRect Destination(const DrawItem& item) const;
  /// Whether the item is an opaque picture covering `area` (then nothing under it shows).
  bool Covers(const DrawItem& item, const SDL_Rect& area);
  /// For an item nobody sees this frame: its texture keeps being prepared.
  void KeepComing(const DrawItem& item);
  /// `dx`, `dy` move it (drawing into the stage layer, which starts at the letterbox's corner).
  void DrawOne(const DrawItem& item, float dx = 0, float dy = 0);
  /// Draws the settled items from `first` (an opaque screen-sized picture) through the stage
  /// layer, composing it again when they changed; returns the index of the first item left.
  size_t DrawLayer(const std::vector<DrawItem>& items, size_t first, const SDL_Rect& inside);
  bool LayerReady(const std::vector<DrawItem>& items, size_t first, size_t count);
  const CachedText* TextFor(const void* owner, std::string_view text, int size, bool bold,
                            Color color, int wrap);
  /// Clears the output outside `inside` (the letterbox bars).
  void ClearBars(const SDL_Rect& inside);
  TTF_Font* Font(int size, bool bold);
  void Evict();

  SDL_Renderer* renderer_;
  DrawList list_;
  Letterbox box_;
  std::map<TextureKey, CachedTexture> sprites_;
  std::map<TextureKey, std::shared_ptr<Prepared>> preparing_;  // on the background thread
  Uint32 textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
  std::vector<TextureKey> uploads_;  // asked for this frame, back to front
  bool TiledFill(const SDL_FRect& dst, Color color);
  static constexpr int kStripRows = 64;
  struct Strip {
    SDL_Texture* texture = nullptr;
    int w = 0;
    uint64_t lastUsed = 0;
  };
  std::map<uint32_t, Strip> strips_;  // by colour (0xRRGGBB)
  // Turned pictures (a stage's slanted spotlight): the software renderer turns a picture
  // anew on every copy, which at 1080 x 1920 costs over 10 ms for one tall beam. One that keeps
  // its turn and size is turned once into a texture of its own (a few times faster than the
  // renderer's own turning), then copied.
  struct TurnKey {
    uint64_t picture;  // serial
    int textureW, textureH, srcX, srcY, srcW, srcH, w, h, centerX, centerY;
    float angle;
    int flip;
    auto operator<=>(const TurnKey&) const = default;
  };
  struct Turned {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
  };
  struct LastTurn {
    TurnKey key;
    uint64_t frame = 0;
  };
  static constexpr int kTurnMargin = 2;  // pixels around the turned box, for smoothing
  static constexpr int64_t kTurnMinPixels =
      int64_t{256} * 256;  // smaller boxes are turned as drawn
  std::map<TurnKey, Turned> turned_;
  std::unordered_map<const Component*, LastTurn> lastTurn_;  // each item's turn last frame
  /// Draws the turned copy through the cache; false: draw it directly this frame.
  bool DrawTurned(const Sprite& sprite, const CachedTexture& ct, const SDL_Rect& src,
                  const SDL_FRect& out, double angle, const SDL_FPoint* center, int flip,
                  Color color, const Component* source);
  static uint64_t LastUsed(const Turned& t) { return t.lastUsed; }
  static uint64_t LastUsed(const CachedTexture& t) { return t.lastUsed; }
  static uint64_t LastUsed(const Strip& t) { return t.lastUsed; }
  static uint64_t LastUsed(const std::shared_ptr<Prepared>& p) { return p->lastUsed; }
  // The stage layer: the back items that have stood still for a while (a background and its
  // top strip) composed into one opaque texture, redrawn only when one of them changes.
  struct LayerItem {
    const Component* source = nullptr;
    uint64_t sprite = 0;  // serial
    int x = 0, y = 0, w = 0, h = 0;
    uint32_t color = 0;
    float rotation = 0, fill = 1;
    bool flipX = false, flipY = false;
    bool operator==(const LayerItem&) const = default;
  };
  std::vector<LayerItem> seen_;  // the items from the frame's first drawn one, last frame
  std::vector<int> still_;       // frames each has stood still
  SDL_Texture* layer_ = nullptr;
  int layerW_ = 0, layerH_ = 0;
  size_t layerCount_ = 0;  // items in the layer; 0 when it holds nothing usable
  bool standIn_ = false;   // the last TextureFor gave another size's texture for now
  TextureKey lastKey_{};   // the key the last TextureFor looked up
  struct Shown {
    TextureKey key;
    uint64_t frame = 0;
  };
  std::unordered_map<const Component*, Shown> shown_;  // each item's last final texture
  struct SizeSeen {
    int w = 0, h = 0, frames = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<uint64_t, SizeSeen> sizes_;  // by picture serial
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
  bool ttfStarted_ = false;
  uint64_t frame_ = 0;
};

}  // namespace eng::sdl
