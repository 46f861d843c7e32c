/*
 * Plays a short pop each time the object is enabled: it rises, then falls while fading, and
 * finally switches itself off. Being switched off is what lets the next activation run OnEnable
 * again.
 */
#include "menus/option/text_item.h"

#include "platform/engine/ui.h"
#include "platform/wall_clock.h"

namespace Core {

void TextItem::Awake() { imgText = GetComponent<eng::Image>(); }

void TextItem::OnEnable() {
  // A pop cut short (its object switched off mid-way) must not fight the new one.
  rise_.Kill();
  fall_.Kill();
  fade_.Kill();
  if (imgText && !lsSprites.empty()) {
    const int index = wallclock::Random::Range(0, static_cast<int>(lsSprites.size()));
    imgText->sprite = lsSprites[index];
    // Restores full opacity, since the last pop faded the image to 0.
    imgText->color = eng::Color::White();
    imgText->SetNativeSize();
  }
  eng::Transform& t = transform();
  const eng::Vec3 up = t.position() + eng::Vec3{0, deltaMove, 0};
  eng::Handle<TextItem> self(this);
  rise_ = eng::tween::Move(t, up, kStepTime).SetEase(eng::tween::Ease::Linear).OnComplete([self] {
    if (!self) return;
    if (self->imgText) self->fade_ = eng::tween::Fade(*self->imgText, 0, kStepTime);
    eng::Transform& tr = self->transform();
    // Subtracts the same distance from the raised position, so a completed pop ends where it
    // began.
    self->fall_ = eng::tween::Move(tr, tr.position() - eng::Vec3{0, deltaMove, 0}, kStepTime)
                      .SetEase(eng::tween::Ease::Linear)
                      .OnComplete([self] {
                        if (self) self->gameObject().SetActive(false);
                      });
  });
}

}  // namespace Core
