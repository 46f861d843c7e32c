/*
 * Splits the combo count into digit sprites, centres the places that show, bounces the popup and
 * hands it back to the pool after LifeTime.
 */
#include "gameplay/arrows/combo_correct.h"

#include "platform/engine/render.h"
#include "platform/pool.h"
#include "platform/tween.h"

namespace Core {

void ComboCorrect::SetComboText(int countCombo) {
  if (countCombo == 0) return;
  int n = countCombo;
  for (size_t place = 0; place < 3; ++place) {
    // Digits come off from the units up: 47 gives 7, 4 and then 0, and 1234 gives 4, 3, 2, so it
    // reads 234.
    int digit = 0;
    if (n >= 1) {
      digit = n % 10;
      n /= 10;
    }
    digits_[place] = digit;
    if (place < listCombo.size() && listCombo[place])
      listCombo[place]->sprite = spriteNumber[digit];
  }
  // No leading zeros; the places that show are centred on the popup.
  shown_ = countCombo >= 100 ? 3 : countCombo >= 10 ? 2 : 1;
  for (size_t place = 0; place < 3 && place < listCombo.size(); ++place) {
    if (!listCombo[place]) continue;
    listCombo[place]->setEnabled(static_cast<int>(place) < shown_);
    // For 47, shown_ is 2, which puts the units at +0.34 and the tens at -0.34.
    listCombo[place]->transform().localPosition.x =
        kDigitSpacing * ((shown_ - 1) * 0.5f - static_cast<float>(place));
  }
  eng::tween::PunchPosition(transform(), {0, 0.1f, 0}, 1.0f, 4, 1)
      .SetEase(eng::tween::Ease::InExpo)
      .SetUpdate(true);
  // Popups are pooled; parking one is how it goes away.
  eng::tween::DelayedCall(LifeTime, [self = eng::Handle<ComboCorrect>(this)] {
    // The popup may be destroyed before the delay ends.
    if (!self) return;
    eng::tween::KillTarget(&self->gameObject());
    eng::ObjectPool::Despawn(&self->gameObject());
  });
}

}  // namespace Core
