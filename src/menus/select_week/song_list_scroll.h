#pragma once
// Scrolls the song cards through the list's window: a finger or the mouse drags the column
// (and lets it glide on), the mouse wheel turns it, and the arrows move it by a page, never
// past the first or the last shown card. A press that turns into a drag does not click.
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Core {

class SongListScroll : public eng::Component {
 public:
  eng::Handle<eng::GameObject> content;  // the card column; its children are the cards
  float cardSpacing = 260;
  float viewportHeight = 1280;
  float offset = 0;  // how far the column is scrolled up, in canvas units

  /// Canvas units a press moves before it is a drag rather than a tap.
  static constexpr float kDragStart = 24;
  /// How far one wheel notch turns the list: half a card.
  static constexpr float kWheelStep = 130;

  /// -1 scrolls back towards the first card, +1 on towards the last.
  void OnScrollClick(int direction);
  /// Back to the first card.
  void ScrollToTop();
  void Update() override;
  void LateUpdate() override;
  bool Gliding() const { return velocity_ != 0; }

 private:
  float MaxOffset() const;
  void Apply();
  /// Whether a press or the wheel at this screen point lands on the list.
  bool Over(eng::Vec2 screen) const;
  float CanvasY(eng::Vec2 screen) const;

  int pointer_ = -1;  // the finger or button holding the list, -1 for none
  bool dragging_ = false;
  float startY_ = 0, lastY_ = 0;
  float velocity_ = 0;  // canvas units per second, after a drag is let go
};

}  // namespace Core
