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

/// Root of a UI tree. Its rectangle is the reference resolution (origin lower-left), scaled
/// uniformly to fit the screen and centred on it. Canvases draw by sorting order, then tree
/// order; a canvas inside another canvas draws as part of the outer one.
class Canvas : public Component {
 public:
  static constexpr bool kOnePerObject = true;
  Vec2 referenceResolution{1080, 1920};  // a root canvas' transform follows it
  int sortingOrder = 0;
  void Awake() override;
  /// Screen pixels to canvas units (origin lower-left) and back.
  Vec2 ScreenToCanvas(Vec2 screen) const;
  Vec2 CanvasToScreen(Vec2 canvas) const;
  /// Screen pixels per canvas unit.
  float ScaleFactor() const;
};

class Graphic : public Component {
 public:
  static constexpr bool kOnePerObject = true;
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
  /// Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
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
  Vec2 position;     // screen pixels
  double time = -1;  // when it happened (Time::unscaledTime); below 0: the frame's time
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

/// onClick when interactable and released over the button; onPointerDown when pressed while
/// interactable, and onPointerUp for every such press (even if it stopped being interactable
/// meanwhile, so a held lane is always let go).
class Button : public Selectable, public IPointerHandler {
 public:
  Event<> onClick;
  Event<> onPointerDown;
  Event<> onPointerUp;
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override;

 private:
  int held_ = 0;  // presses that began while interactable and have not ended
};

class Slider : public Selectable {
 public:
  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  /// Always within [minValue, maxValue], even after the range moved.
  float value() const;
  /// Kept within [minValue, maxValue] (rounded with wholeNumbers); raises onValueChanged when
  /// it changes. Not-a-number is refused with a warning.
  void setValue(float v);
  void SetValueWithoutNotify(float v);
  /// Normalised 0..1 position of the value.
  float normalizedValue() const;
  Event<float> onValueChanged;
  Handle<Image> fillImage;  // filled to normalizedValue when set and when enabled
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  float value_ = 0;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerHandler {
 public:
  Handle<ToggleGroup> group;
  Handle<GameObject> graphic;  // shown while on
  Event<bool> onValueChanged;
  bool isOn() const { return isOn_; }
  /// Switching one on in a group switches the others off (unless it is already on). In a group
  /// without allowSwitchOff the last one on stays on. onValueChanged only on a real change.
  void setIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  /// Flips the toggle when interactable.
  void OnPointerClick(const PointerEventData&) override;
  /// Shows the graphic to match; an enabled toggle that is on switches its group's others off.
  void OnEnable() override;

 private:
  void Set(bool on, bool notify);
  bool isOn_ = false;
};

/// The live toggles whose `group` is this one: at most one is on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
};

/// What the headless driver and tests use to press UI as a player would: the same handler a
/// real pointer at the object's centre would press, called at once.
namespace ui {
/// Pointer down, up and click on the object; false (with the reason) when it is missing,
/// hidden, not interactable, has nothing to press, or something else is on top at its centre
/// (the reason names the cover's path).
bool Tap(GameObject* target, std::string* why = nullptr);
bool PointerDown(GameObject* target, int pointerId = 0, std::string* why = nullptr);
/// Releasing a pointer that holds the object always works (and clicks if it is still shown);
/// otherwise the same checks as PointerDown, and no click.
bool PointerUp(GameObject* target, int pointerId = 0, std::string* why = nullptr);
/// The screen position of the object's rectangle centre (through the main camera for objects
/// outside canvases).
Vec2 ScreenCenter(GameObject* target);
/// The object whose raycast target is topmost at the screen point, or null.
GameObject* HitAt(Vec2 screen);
/// The press the pointer holds ends without a click (a finger that turned into a drag); its
/// handler still gets the up.
void CancelClick(int pointerId);
}  // namespace ui

}  // namespace eng
