/*
 * Counts presses in held_ so that a button made non-interactable while pressed still reports its
 * pointer up; new presses and clicks need interactable.
 */
#include "platform/engine/ui.h"

namespace eng {

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable) return;
  ++held_;
  onPointerDown.Invoke();
}

void Button::OnPointerUp(const PointerEventData&) {
  bool wasHeld = held_ > 0;
  if (wasHeld) --held_;
  if (interactable || wasHeld) onPointerUp.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

}  // namespace eng
