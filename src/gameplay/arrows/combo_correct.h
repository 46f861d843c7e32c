#pragma once
// The combo counter popup: three digit places, copied from a hidden template on each hit.
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {
class SpriteRenderer;
}

namespace Core {

class ComboCorrect : public eng::Component {
 public:
  std::array<std::shared_ptr<const eng::Sprite>, 10> spriteNumber;
  std::vector<eng::SpriteRenderer*> listCombo;  // units, tens, hundreds
  /// Seconds the popup stays before it removes itself.
  static constexpr float LifeTime = 0.5f;
  /// World units between digit places: a digit picture's width, so none overlap.
  static constexpr float kDigitSpacing = 0.68f;

  /// Shows `countCombo` (its last three digits) and bounces the popup.
  void SetComboText(int countCombo);
  /// The digit each place shows, units first (-1 where no sprite is set).
  std::array<int, 3> Digits() const { return digits_; }
  /// Places showing: the number's digits, without leading zeros, at most three.
  int ShownPlaces() const { return shown_; }

 private:
  std::array<int, 3> digits_{-1, -1, -1};
  int shown_ = 0;
};

}  // namespace Core
