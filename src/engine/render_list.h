#pragma once
// The frame as a flat list of things to draw, back to front, for a backend to paint: world
// sprites through the main camera (by sorting layer, sorting order, then tree order), then
// every live root canvas (by sorting order, then tree order) with its images and texts in tree
// order. Pointers and views in the items point into the scene and are valid until the scene
// changes; read the list in the frame it was built.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui_layout.h"
#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui.h"

namespace eng {

struct DrawItem {
  enum class Kind { Sprite, Image, Text };
  Kind kind = Kind::Sprite;
  const Component* source = nullptr;
  /// Null for an image without a sprite: a plain rectangle of `color`.
  const Sprite* sprite = nullptr;
  /// Unrotated rectangle: world units for sprites, canvas units for images and texts.
  Rect rect;
  /// The same rectangle in screen pixels (origin lower-left).
  Rect screenRect;
  /// Rotation centre inside the rectangle (0..1) and the turn about it, degrees counter-clockwise.
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;
  Color color = Color::White();
  bool flipX = false, flipY = false;
  // Images.
  Image::Type imageType = Image::Type::Simple;
  Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool preserveAspect = false;
  // Texts: size in canvas units and in screen pixels.
  std::string_view text;
  int fontSize = 0;
  float pixelFontSize = 0;
  bool bold = false;
  Text::Align alignment = Text::Align::Center;
};

namespace detail {
/// The current runtime's sorting layers, back to front, and a name's rank among them.
const std::vector<std::string>& SortingLayerNames();
int SortingLayerRank(const std::vector<std::string>& layers, const std::string& name);
}  // namespace detail

class DrawList {
 public:
  /// Rebuilds from the current runtime's scenes, reusing the storage of the last build.
  void Build();
  const std::vector<DrawItem>& items() const { return items_; }
  /// The main camera's background, black without a camera (world sprites need one to show).
  Color clearColor() const { return clear_; }

 private:
  struct SpriteKey {
    int rank, order;
    uint32_t index;  // tree order
    const SpriteRenderer* renderer;
  };
  struct CanvasKey {
    int order;
    uint32_t index;
    const Canvas* canvas;
  };
  void Walk(const GameObject& go, bool insideCanvas);
  void AddSprite(const SpriteRenderer& r);
  Vec2 ToScreen(Vec2 world) const;
  /// `dimmed`: inside a button that cannot be pressed now, drawn darker so it looks it.
  void AddCanvasTree(const GameObject& go, const detail::UiFrame& frame, bool dimmed = false);

  std::vector<DrawItem> items_;
  std::vector<SpriteKey> sprites_;
  std::vector<CanvasKey> canvases_;
  uint32_t visited_ = 0;
  const std::vector<std::string>* layers_ = nullptr;
  // The main camera's view: eye position, pixels per unit, screen centre.
  Vec2 eye_, screenCentre_;
  float pixelsPerUnit_ = 1;
  float canvasScale_ = 1;
  Vec2 canvasOffset_;
  Color clear_ = Color::Black();
};

}  // namespace eng
