/*
 * Computes where UI objects land in canvas units. Frames are composed from the root canvas down:
 * CanvasFrame starts the chain, ChildFrame adds one level of anchors, rotation and scale, and
 * Place turns the last frame into a drawable rectangle. Sizes stay unscaled along the way, since
 * anchors work on them, and the accumulated scale is applied only in Place.
 */
#include "engine/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng::detail {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

Vec2 Mul(const UiFrame& f, Vec2 local) { return f.origin + f.axisX * local.x + f.axisY * local.y; }
float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
}  // namespace

UiFrame CanvasFrame(const Transform& canvas) {
  Rect r = canvas.rect();
  UiFrame f;
  f.isRect = canvas.isRect;
  f.size = {r.width, r.height};
  f.pivot = canvas.pivot;
  // A frame's origin is its pivot point, so an 800x600 canvas with pivot 0.5 starts at (400, 300),
  // which puts its lower-left corner at (0, 0).
  f.origin = {r.width * canvas.pivot.x, r.height * canvas.pivot.y};
  return f;
}

UiFrame ChildFrame(const UiFrame& parent, const Transform& child) {
  // Transform::rect(), with the parent's size taken from its frame.
  Vec2 parentSize = parent.isRect ? parent.size : Vec2{0, 0};
  // Under a plain parent the size is zero, so the anchors add nothing and a rectangle is placed by
  // its anchoredPosition alone.
  Vec2 parentPivot = parent.isRect ? parent.pivot : Vec2{0.5f, 0.5f};
  float w = parentSize.x * (child.anchorMax.x - child.anchorMin.x) + child.sizeDelta.x;
  float h = parentSize.y * (child.anchorMax.y - child.anchorMin.y) + child.sizeDelta.y;
  Vec2 at;
  if (child.isRect) {
    // Offset from the parent's pivot to the child's. With a parent 800 wide and pivot 0.5, a child
    // with both x anchors at 1 and anchoredPosition.x of -50 gets 800 * (1 - 0.5) - 50 = 350.
    at = {
        parentSize.x * (Lerp(child.anchorMin.x, child.anchorMax.x, child.pivot.x) - parentPivot.x) +
            child.anchoredPosition.x,
        parentSize.y * (Lerp(child.anchorMin.y, child.anchorMax.y, child.pivot.y) - parentPivot.y) +
            child.anchoredPosition.y};
  } else {
    at = {child.localPosition.x, child.localPosition.y};
  }
  float rz = child.localEulerAngles.z * kDegToRad;
  float c = rz == 0 ? 1.0f : std::cos(rz), s = rz == 0 ? 0.0f : std::sin(rz);
  float sx = child.localScale.x, sy = child.localScale.y;
  UiFrame f;
  f.origin = Mul(parent, at);
  // Scale is applied before rotation, both within the parent's axes, so nested scales multiply: 2
  // under 3 gives an axis of length 6.
  f.axisX = parent.axisX * (c * sx) + parent.axisY * (s * sx);
  f.axisY = parent.axisX * (-s * sy) + parent.axisY * (c * sy);
  f.mirrorX = parent.mirrorX != (sx < 0);
  f.mirrorY = parent.mirrorY != (sy < 0);
  f.isRect = child.isRect;
  f.size = {w, h};
  f.pivot = child.pivot;
  return f;
}

// For a width of 100, axisX (-2, 0) and mirrorX, the drawn width is 200, the rotation 0 and flipX
// is set. A pivot of 0.25 becomes 0.75, so the left edge lies 150 left of the origin.
UiPlacement Place(const UiFrame& frame) {
  Vec2 size = frame.isRect ? frame.size : Vec2{0, 0};
  // Take the mirroring out of the axes; what is left is a rotation and a stretch.
  Vec2 ax = frame.mirrorX ? frame.axisX * -1.0f : frame.axisX;
  float w = size.x * Length(frame.axisX), h = size.y * Length(frame.axisY);
  UiPlacement p;
  p.flipX = frame.mirrorX;
  p.flipY = frame.mirrorY;
  p.pivot = {frame.mirrorX ? 1 - frame.pivot.x : frame.pivot.x,
             frame.mirrorY ? 1 - frame.pivot.y : frame.pivot.y};
  // An axis scaled to zero has no direction, so its angle is taken as 0.
  p.rotation = (ax.x == 0 && ax.y == 0) ? 0.0f : std::atan2(ax.y, ax.x) * kRadToDeg;
  p.rect = {frame.origin.x - w * p.pivot.x, frame.origin.y - h * p.pivot.y, w, h};
  return p;
}

void RootCanvases(std::vector<Canvas*>& out) {
  out.clear();
  for (Canvas* c : FindObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled() && RootCanvasOf(c->gameObject()) == c) out.push_back(c);
  // Found in tree order; a stable sort keeps it among equal sorting orders.
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
}

Canvas* RootCanvasOf(const GameObject& go) {
  // Each match overwrites the last, so the outermost canvas wins. The enabled state is not tested
  // here; RootCanvases checks it itself.
  Canvas* found = nullptr;
  for (const GameObject* at = &go; at; at = at->parent())
    if (auto* c = at->GetComponent<Canvas>()) found = c;
  return found;
}

namespace {
// Walks down from the canvas; recursion rather than a list keeps it free of allocations,
// which matters to callers placing things every frame.
UiFrame FrameUnder(const GameObject& canvas, const GameObject& go) {
  // The parent test ends the recursion at the top of the tree if `canvas` is not met on the way
  // up.
  if (&go == &canvas || !go.parent()) return CanvasFrame(go.transform());
  return ChildFrame(FrameUnder(canvas, *go.parent()), go.transform());
}
}  // namespace

// On false, both outputs are left untouched.
bool PlaceInCanvas(const GameObject& go, UiPlacement& out, Canvas** canvasOut) {
  Canvas* canvas = RootCanvasOf(go);
  if (!canvas) return false;
  out = Place(FrameUnder(canvas->gameObject(), go));
  if (canvasOut) *canvasOut = canvas;
  return true;
}

UiPlacement PlaceUnderRoot(const GameObject& go) {
  const GameObject* root = &go;
  while (root->parent()) root = root->parent();
  return Place(FrameUnder(*root, go));
}

}  // namespace eng::detail
