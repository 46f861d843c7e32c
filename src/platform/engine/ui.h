#pragma once
// UI widgets inside canvases. Layout is rectangles with anchors and offsets (see Transform);
// draw order is canvas sorting order, then tree order (later siblings on top). Pointers hit
// the topmost raycast target under them; the press goes to the nearest handler at or above it.
#include <memory>
#include <string>

#include "platform/engine/event.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {

/// Root of a UI tree. Its rectangle is the reference resolution, scaled to fit the screen.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  void Awake() override;
  /// Screen pixels to canvas units (origin lower-left) and back.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  float ScaleFactor() const;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  void Awake() override;  // makes the transform a rectangle
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  std::shared_ptr<const Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;  // kept within 0..1 by SetFill
  bool preserveAspect = false;
  void SetFill(float amount) { fillAmount = Clamp01(amount); }
  /// Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();
};

class Text : public Graphic {
 public:
  enum class Align { Left, Center, Right };
  std::string text;
  int fontSize = 48;
  bool bold = true;
  Align alignment = Align::Center;
  Text() { raycastTarget = false; }
};

struct PointerEventData {
  int pointerId = 0;
  Vec2 position;  // screen pixels
};

/// Implement on a component to receive presses that land on its object or its children.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
};

class Selectable : public Component {
 public:
  bool interactable = true;
};

class Button : public Selectable, public IPointerHandler {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  float value() const { return value_; }
  /// Kept within [minValue, maxValue]; raises onValueChanged when it changes.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  /// Normalised 0..1 position of the value.
  float normalizedValue() const;
  Event<float> onValueChanged;
  Handle<Image> fillImage;  // filled to normalizedValue when set

 private:
  float value_ = 0;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerHandler {
 public:
  Handle<ToggleGroup> group;
  Handle<GameObject> graphic;  // shown while on
  Event<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  /// Switching one on in a group switches the others off (unless it is already on).
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void OnPointerClick(const PointerEventData&) override;
  void OnEnable() override;

 private:
  bool isOn_ = false;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
};

/// What the headless driver and tests use to press UI as a player would.
namespace ui {
/// Pointer down and up on the object; false (with the reason) when it is missing, hidden,
/// not interactable or has nothing to press.
bool Tap(GameObject* target, std::string* why = nullptr);
bool PointerDown(GameObject* target, int pointerId = 0, std::string* why = nullptr);
bool PointerUp(GameObject* target, int pointerId = 0, std::string* why = nullptr);
/// The screen position of the object's rectangle centre.
Vec2 ScreenCenter(GameObject* target);
}  // namespace ui

}  // namespace eng
