#pragma once
// Where UI rectangles land in their canvas, with the scale and rotation of every ancestor
// applied (a dialog scaled up from zero carries its children with it). Hit tests, the
// driver's screen centres and the draw list all use this, so what is pressed is what is drawn.
// Engine internal.
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace eng::detail {

/// Maps a transform's local space (origin at its pivot point) into canvas units, and carries
/// its rectangle's size so children are laid out without walking back up the tree.
struct UiFrame {
  Vec2 origin;
  Vec2 axisX{1, 0}, axisY{0, 1};
  bool mirrorX = false, mirrorY = false;  // odd number of negative scales on the way down
  bool isRect = false;
  Vec2 size;  // unscaled, as Transform::size()
  Vec2 pivot{0.5f, 0.5f};
};

/// A rectangle as drawn: `rect` is unrotated, turned by `rotation` degrees (counter-clockwise)
/// about the point `pivot` (0..1 inside the rectangle).
struct UiPlacement {
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float rotation = 0;
  bool flipX = false, flipY = false;
};

/// The frame of a root canvas: canvas units with the origin at its lower-left corner.
UiFrame CanvasFrame(const Transform& canvas);
/// The frame of `child` given its parent's. Rectangles are placed by their anchors; plain
/// transforms by their local position.
UiFrame ChildFrame(const UiFrame& parent, const Transform& child);
/// The rectangle of the transform the frame belongs to, as drawn in the canvas.
UiPlacement Place(const UiFrame& frame);

/// The live root canvases, back to front: by sorting order, then tree order.
void RootCanvases(std::vector<Canvas*>& out);
/// The root canvas the object draws in (the outermost live Canvas at or above it), or null.
Canvas* RootCanvasOf(const GameObject& go);
/// The object's placement in its root canvas; false when it is not under a canvas.
bool PlaceInCanvas(const GameObject& go, UiPlacement& out, Canvas** canvas = nullptr);
/// The placement with the outermost ancestor standing in for a canvas.
UiPlacement PlaceUnderRoot(const GameObject& go);

}  // namespace eng::detail
