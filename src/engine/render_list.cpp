/*
 * Turns the live scenes into a list of draw items in painting order. Build first walks the object
 * trees to collect sort keys for sprites and root canvases, then sorts each set and emits its
 * items, sprites before canvases so that the interface lies on top. The camera view must be stored
 * before sprites are added, and each canvas's scale and offset before its tree is, because the
 * emitting methods read them from members.
 */
#include "engine/render_list.h"

#include <algorithm>
#include <cmath>

#include "engine/render_pose.h"
#include "engine/runtime_state.h"

namespace eng {

namespace {
// How much darker a button that cannot be pressed is drawn.
constexpr float kDim = 0.55f;
}  // namespace

void DrawList::Build() {
  // Clearing keeps the vectors' capacity, so a similar frame needs few new allocations.
  items_.clear();
  sprites_.clear();
  canvases_.clear();
  visited_ = 0;
  layers_ = &detail::SortingLayerNames();
  auto& st = detail::St();
  for (auto& scene : st.scenes)
    for (auto& root : scene->roots()) Walk(*root, false);
  // Persistent objects are walked last, so they come after scene objects when rank and order are
  // equal.
  if (st.persistent)
    for (auto& root : st.persistent->roots()) Walk(*root, false);

  const Camera* cam = Camera::main();
  clear_ = cam ? cam->backgroundColor : Color::Black();
  // Without a camera the collected sprites are dropped, but canvases are still emitted.
  if (cam) {
    Vec3 eye = cam->transform().position();
    eye_ = {eye.x, eye.y};
    Vec2 centre = cam->WorldToScreenPoint(eye);
    screenCentre_ = centre;
    // The scale is measured by projecting a point one unit to the right: 1068 - 960 gives 108
    // pixels per unit.
    pixelsPerUnit_ = cam->WorldToScreenPoint(eye + Vec3{1, 0, 0}).x - centre.x;
    // The tree index breaks ties, so an unstable sort gives a fixed order without a buffer.
    std::sort(sprites_.begin(), sprites_.end(), [](const SpriteKey& a, const SpriteKey& b) {
      // Rank outweighs order: a sprite of rank 1 and order 0 is painted after one of rank 0 and
      // order 99.
      if (a.rank != b.rank) return a.rank < b.rank;
      if (a.order != b.order) return a.order < b.order;
      return a.index < b.index;
    });
    for (const SpriteKey& k : sprites_) AddSprite(*k.renderer);
  }

  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasKey& a, const CanvasKey& b) {
    return a.order != b.order ? a.order < b.order : a.index < b.index;
  });
  for (const CanvasKey& k : canvases_) {
    canvasScale_ = k.canvas->ScaleFactor();
    canvasOffset_ = k.canvas->CanvasToScreen({0, 0});
    AddCanvasTree(k.canvas->gameObject(), detail::CanvasFrame(k.canvas->transform()));
  }
}

void DrawList::Walk(const GameObject& go, bool insideCanvas) {
  if (!go.activeInHierarchy()) return;
  // Taken before the children are visited, so a parent has a lower index than its descendants and
  // is painted first on ties.
  uint32_t index = visited_++;
  for (auto& c : go.components()) {
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get())) {
      // The outermost canvas owns the tree below it; switched off, it hides all of it.
      if (!insideCanvas && canvas->isActiveAndEnabled())
        canvases_.push_back({canvas->sortingOrder, index, canvas});
      // Set for a disabled canvas too, so a canvas nested below it is not taken for a root. The
      // flag is passed by value and does not reach siblings.
      insideCanvas = true;
    } else if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get())) {
      // AddSprite dereferences the sprite without a check and relies on this test.
      if (r->sprite && r->isActiveAndEnabled())
        sprites_.push_back(
            {detail::SortingLayerRank(*layers_, r->sortingLayerName), r->sortingOrder, index, r});
    }
  }
  for (auto& child : go.children()) Walk(*child, insideCanvas);
}

// With the eye at (2, 0), 108 pixels per unit and the centre at (960, 540), world (3, 1) becomes
// (1068, 648).
Vec2 DrawList::ToScreen(Vec2 world) const {
  return (world - eye_) * pixelsPerUnit_ + screenCentre_;
}

void DrawList::AddSprite(const SpriteRenderer& r) {
  detail::WorldPose pose = detail::PoseOf(r.transform());
  Vec2 base = r.size;
  if (base.x == 0 && base.y == 0) base = r.sprite->worldSize();
  Vec2 size{std::fabs(base.x * pose.scale.x), std::fabs(base.y * pose.scale.y)};  // DrawnSize()
  DrawItem item;
  item.kind = DrawItem::Kind::Sprite;
  item.source = &r;
  item.sprite = r.sprite.get();
  // A negative scale mirrors as well, so together with flipX it cancels out.
  item.flipX = r.flipX != (pose.scale.x < 0);
  item.flipY = r.flipY != (pose.scale.y < 0);
  Vec2 pivot = r.sprite->pivot;
  // The pivot is mirrored with the picture, so it stays on the object's position: 0.25 becomes
  // 0.75.
  item.pivot = {item.flipX ? 1 - pivot.x : pivot.x, item.flipY ? 1 - pivot.y : pivot.y};
  // The lower-left corner: at x 5, width 4 and pivot 0.25, the rectangle starts at 4; flipped, it
  // starts at 2.
  item.rect = {pose.position.x - size.x * item.pivot.x, pose.position.y - size.y * item.pivot.y,
               size.x, size.y};
  Vec2 lo = ToScreen({item.rect.x, item.rect.y});
  item.screenRect = {lo.x, lo.y, size.x * pixelsPerUnit_, size.y * pixelsPerUnit_};
  item.rotation = pose.rotationZ;
  item.color = r.color;
  items_.push_back(item);
}

void DrawList::AddCanvasTree(const GameObject& go, const detail::UiFrame& frame, bool dimmed) {
  bool placed = false;
  detail::UiPlacement place;
  // Buttons are looked at in a pass of their own, because a graphic may stand before its button
  // among the components. The result also carries down to the children.
  for (auto& c : go.components())
    if (auto* button = dynamic_cast<const Button*>(c.get()))
      if (!button->interactable && button->isActiveAndEnabled()) dimmed = true;
  for (auto& c : go.components()) {
    auto* g = dynamic_cast<const Graphic*>(c.get());
    if (!g || !g->isActiveAndEnabled()) continue;
    // The placement is the same for each graphic of an object, so it is computed once, and not at
    // all for objects without a live graphic.
    if (!placed) {
      place = detail::Place(frame);
      placed = true;
    }
    DrawItem item;
    item.source = g;
    item.rect = place.rect;
    item.screenRect = {place.rect.x * canvasScale_ + canvasOffset_.x,
                       place.rect.y * canvasScale_ + canvasOffset_.y,
                       place.rect.width * canvasScale_, place.rect.height * canvasScale_};
    item.pivot = place.pivot;
    item.rotation = place.rotation;
    item.flipX = place.flipX;
    item.flipY = place.flipY;
    item.color = g->color;
    // Alpha is kept, so a dimmed graphic gets darker but not more transparent.
    if (dimmed) item.color = {g->color.r * kDim, g->color.g * kDim, g->color.b * kDim, g->color.a};
    if (auto* image = dynamic_cast<const Image*>(g)) {
      item.kind = DrawItem::Kind::Image;
      item.sprite = image->sprite.get();
      item.imageType = image->type;
      item.fillMethod = image->fillMethod;
      item.fillOrigin = image->fillOrigin;
      item.fillAmount = Clamp01(image->fillAmount);
      item.preserveAspect = image->preserveAspect;
    } else if (auto* text = dynamic_cast<const Text*>(g)) {
      item.kind = DrawItem::Kind::Text;
      // A view into the component's own string, not a copy; changing the text can invalidate it.
      item.text = text->text;
      item.fontSize = text->fontSize;
      // A font size of 20 on a canvas scaled by 1.5 gives 30 pixels.
      item.pixelFontSize = text->fontSize * canvasScale_;
      item.bold = text->bold;
      item.alignment = text->alignment;
    } else {
      continue;  // a graphic of a kind this list does not know draws nothing
    }
    items_.push_back(item);
  }
  // Children follow their parent's items and so are painted over them. Their frames derive from
  // this one even if this object drew nothing.
  for (auto& child : go.children())
    if (child->activeInHierarchy())
      AddCanvasTree(*child, detail::ChildFrame(frame, child->transform()), dimmed);
}

}  // namespace eng
