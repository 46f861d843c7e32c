#include "gameplay/arrows/combo_correct.h"

#include "platform/engine/render.h"
#include "platform/pool.h"
#include "platform/tween.h"

namespace Core {

void ComboCorrect::SetComboText(int countCombo) {
  if (countCombo == 0) return;
  int n = countCombo;
  for (size_t place = 0; place < 3; ++place) {
    int digit = 0;
    if (n >= 1) {
      digit = n % 10;
      n /= 10;
    }
    digits_[place] = digit;
    if (place < listCombo.size() && listCombo[place])
      listCombo[place]->sprite = spriteNumber[digit];
  }
  eng::tween::PunchPosition(transform(), {0, 0.1f, 0}, 1.0f, 4, 1)
      .SetEase(eng::tween::Ease::InExpo)
      .SetUpdate(true);
  // Popups are pooled; parking one is how it goes away.
  eng::tween::DelayedCall(LifeTime, [self = eng::Handle<ComboCorrect>(this)] {
    if (!self) return;
    eng::tween::KillTarget(&self->gameObject());
    eng::ObjectPool::Despawn(&self->gameObject());
  });
}

}  // namespace Core
