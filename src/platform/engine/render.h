#pragma once
// World-space drawing: sprite renderers seen through the orthographic main camera, drawn by
// sorting layer, then sorting order, then tree order. Headless backends draw nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {

class SpriteRenderer : public Component {
 public:
  static constexpr bool kOnePerObject = true;
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  /// Size in local units (scaled by the transform); (0,0) means the sprite's natural size.
  Vec2 size{};
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  /// A float property of the material (e.g. a shader effect amount).
  void SetFloat(const std::string& name, float value) { material_[name] = value; }
  float GetFloat(const std::string& name) const {
    auto it = material_.find(name);
    return it == material_.end() ? 0.0f : it->second;
  }
  /// The size in world units: `size` (or the sprite's) times the absolute lossy scale, so a
  /// mirrored object keeps a positive size. (0,0) with neither.
  Vec2 DrawnSize() const;

 private:
  std::map<std::string, float> material_;
};

/// Sorting layers from back to front, per runtime; names not listed draw with "Default", which
/// goes first when the list leaves it out. Until Set the only layer is "Default".
class SortingLayers {
 public:
  static void Set(std::vector<std::string> backToFront);
  static int Rank(const std::string& name);
};

class Camera : public Component {
 public:
  /// Half the view height in world units.
  float orthographicSize = 5;
  Color backgroundColor = Color::Black();
  /// The first enabled camera tagged "MainCamera", else the first enabled camera (in the order
  /// they were enabled), else null.
  static Camera* main();
  /// World to screen pixels (origin lower-left) and back, on the z = 0 plane; the view is
  /// 2 * orthographicSize high and as wide as the screen's aspect allows. Rotation is ignored.
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
  void OnEnable() override;
  void OnDisable() override;
};

class AnimatorController;

/// Gets pictures ready ahead of showing them (behind a loading screen): the sprites of every
/// image and sprite renderer under `root`, active or not, and every frame of their animators'
/// controllers start decoding in the background (Sprite::DecodeAhead). Headless: nothing.
void PrepareToDraw(const GameObject& root);
void PrepareToDraw(const AnimatorController& controller);

}  // namespace eng
