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
  std::shared_ptr<const Sprite> sprite;
  Color color = Color::White();
  /// Drawn size in world units; (0,0) means the sprite's natural size.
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
  Vec2 DrawnSize() const;

 private:
  std::map<std::string, float> material_;
};

/// Sorting layers from back to front; names not listed draw with "Default".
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
  /// The enabled camera tagged "MainCamera" (or the first camera).
  static Camera* main();
  Vec2 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec2 screen) const;
};

}  // namespace eng
