#include <algorithm>

#include "engine/event_system.h"
#include "engine/ui_layout.h"
#include "platform/engine/app.h"
#include "platform/engine/ui.h"

namespace eng {

namespace {
// A root canvas is its reference rectangle with the origin at the lower-left corner, so
// CanvasRect() of everything inside it is in canvas units.
void SyncRootRect(const Canvas& canvas) {
  if (detail::RootCanvasOf(canvas.gameObject()) != &canvas) return;
  Transform& t = canvas.transform();
  t.isRect = true;
  t.anchorMin = t.anchorMax = {0.5f, 0.5f};
  t.pivot = {0, 0};
  t.anchoredPosition = {0, 0};
  t.sizeDelta = canvas.referenceResolution;
}

const Canvas& Root(const Canvas& canvas) {
  const Canvas* root = detail::RootCanvasOf(canvas.gameObject());
  return root ? *root : canvas;
}

Vec2 Letterbox(const Canvas& root, float scale) {
  Vec2 ref = root.referenceResolution;
  return {(Screen::width() - ref.x * scale) / 2, (Screen::height() - ref.y * scale) / 2};
}
}  // namespace

void Canvas::Awake() {
  transform().isRect = true;
  SyncRootRect(*this);
  detail::UiEventSystem::Get();  // presses need the event system from the first frame
}

float Canvas::ScaleFactor() const {
  const Canvas& root = Root(*this);
  SyncRootRect(root);
  Vec2 ref = root.referenceResolution;
  if (ref.x <= 0 || ref.y <= 0) return 1;
  return std::min(Screen::width() / ref.x, Screen::height() / ref.y);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  float scale = ScaleFactor();
  Vec2 offset = Letterbox(Root(*this), scale);
  return (screen - offset) * (1 / scale);
}

Vec2 Canvas::CanvasToScreen(Vec2 canvas) const {
  float scale = ScaleFactor();
  return canvas * scale + Letterbox(Root(*this), scale);
}

void Graphic::Awake() { transform().isRect = true; }

void Image::SetNativeSize() {
  if (!sprite) return;
  transform().sizeDelta = {static_cast<float>(sprite->pixelWidth),
                           static_cast<float>(sprite->pixelHeight)};
}

}  // namespace eng
