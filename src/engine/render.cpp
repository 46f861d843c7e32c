/*
 * Holds the sorting layers and enabled cameras of the current runtime, converts between world and
 * screen coordinates, and asks sprites to decode before they are drawn. Cameras enter and leave
 * the shared list as they are enabled and disabled, and Camera::main chooses from it. The two
 * PrepareToDraw overloads work together: the one for objects walks a tree and passes each
 * animator's controller to the other.
 */
#include "platform/engine/render.h"

#include <algorithm>
#include <cmath>

#include "engine/render_list.h"
#include "platform/engine/animator.h"
#include "platform/engine/app.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui.h"

namespace eng {

namespace {
// The camera pointers are not owned; OnDisable must run before a camera goes away, or its pointer
// would dangle here.
struct RenderSettings : RuntimeService {
  std::vector<std::string> layers{"Default"};
  std::vector<Camera*> cameras;  // enabled, in the order they were enabled
};
RenderSettings& Settings() { return Runtime::Current().Service<RenderSettings>(); }

// orthographicSize is half the visible height: 1080 pixels at size 5 give 1080 / 10 = 108. The
// tiny substitute for zero or negative sizes avoids dividing by zero.
float PixelsPerUnit(const Camera& cam) {
  float size = cam.orthographicSize > 0 ? cam.orthographicSize : 1e-6f;
  return Screen::height() / (2 * size);
}
}  // namespace

// A size of (0, 0) means the sprite's own. A 2 by 1 sprite at scale (-3, 1) gives 6 by 1, as
// mirroring does not change the extent.
Vec2 SpriteRenderer::DrawnSize() const {
  Vec2 base = size;
  if (base.x == 0 && base.y == 0 && sprite) base = sprite->worldSize();
  Vec3 s = transform().lossyScale();
  return {std::fabs(base.x * s.x), std::fabs(base.y * s.y)};
}

void SortingLayers::Set(std::vector<std::string> backToFront) {
  // "Default" must be in the list because unknown names take its rank; if left out, it goes to the
  // very back.
  if (std::find(backToFront.begin(), backToFront.end(), "Default") == backToFront.end())
    backToFront.insert(backToFront.begin(), "Default");
  Settings().layers = std::move(backToFront);
}

int SortingLayers::Rank(const std::string& name) {
  return detail::SortingLayerRank(Settings().layers, name);
}

const std::vector<std::string>& detail::SortingLayerNames() { return Settings().layers; }

// The rank is the position of the first match: in {"Bg", "Default", "Fx"}, "Fx" gives 2 and an
// unknown name gives 1.
int detail::SortingLayerRank(const std::vector<std::string>& layers, const std::string& name) {
  auto it = std::find(layers.begin(), layers.end(), name);
  if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
  return static_cast<int>(it - layers.begin());
}

// Falls back to the camera enabled earliest when none has the tag, and to null when none is
// enabled.
Camera* Camera::main() {
  const auto& cameras = Settings().cameras;
  for (Camera* c : cameras)
    if (c->gameObject().tag == "MainCamera") return c;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { Settings().cameras.push_back(this); }

void Camera::OnDisable() { std::erase(Settings().cameras, this); }

// The eye maps to the screen centre. At 1920 by 1080, 108 pixels per unit and the eye at the
// origin, (1, 0) lands on (1068, 540).
Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 eye = transform().position();
  float ppu = PixelsPerUnit(*this);
  return {(world.x - eye.x) * ppu + Screen::width() / 2.0f,
          (world.y - eye.y) * ppu + Screen::height() / 2.0f};
}

// Inverse of WorldToScreenPoint for x and y; z is set to 0.
Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Vec3 eye = transform().position();
  float ppu = PixelsPerUnit(*this);
  return {(screen.x - Screen::width() / 2.0f) / ppu + eye.x,
          (screen.y - Screen::height() / 2.0f) / ppu + eye.y, 0};
}

namespace {
void PrepareClip(const AnimationClip* clip) {
  if (!clip) return;
  for (const auto& frame : clip->frames)
    if (frame) frame->DecodeAhead();
}
}  // namespace

void PrepareToDraw(const AnimatorController& controller) {
  for (const auto& clip : controller.clips) PrepareClip(clip.get());
  // An override plays its own clips where the base names them.
  if (auto* over = dynamic_cast<const AnimatorOverrideController*>(&controller); over && over->base)
    for (const auto& clip : over->base->clips)
      if (clip) PrepareClip(over->ClipNamed(clip->name).get());
}

// Inactive objects and disabled components are included, so their sprites are prepared before they
// are switched on.
void PrepareToDraw(const GameObject& root) {
  for (const auto& c : root.components()) {
    if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->sprite)
      image->sprite->DecodeAhead();
    if (auto* r = dynamic_cast<const SpriteRenderer*>(c.get()); r && r->sprite)
      r->sprite->DecodeAhead();
    if (auto* a = dynamic_cast<const Animator*>(c.get()); a && a->runtimeAnimatorController)
      PrepareToDraw(*a->runtimeAnimatorController);
  }
  for (const auto& child : root.children()) PrepareToDraw(*child);
}

}  // namespace eng
