/*
 * Switches toggles and keeps one lit per live group. Clicks and both setters meet in Set, which
 * calls back into the other toggles' setters to turn them off.
 */
#include "platform/engine/ui.h"

namespace eng {

namespace {
bool GroupLive(const Toggle& t) {
  ToggleGroup* g = t.group.get();
  return g && g->isActiveAndEnabled() && t.isActiveAndEnabled();
}

// Toggles count in their group while they are live, as on a screen only the shown ones do.
bool AnyOtherOn(const Toggle& self, const ToggleGroup* group) {
  for (Toggle* t : FindObjectsOfType<Toggle>())
    if (t != &self && t->isActiveAndEnabled() && t->group == group && t->isOn()) return true;
  return false;
}

void SwitchOthersOff(const Toggle& self, const ToggleGroup* group, bool notify) {
  // Collected as handles first, because listeners run by setIsOn may destroy toggles still waiting
  // in the list.
  std::vector<Handle<Toggle>> others;
  for (Toggle* t : FindObjectsOfType<Toggle>())
    if (t != &self && t->isActiveAndEnabled() && t->group == group && t->isOn())
      others.emplace_back(t);
  for (auto& h : others)
    if (Toggle* t = h.get()) notify ? t->setIsOn(false) : t->SetIsOnWithoutNotify(false);
}

void ShowGraphic(const Toggle& t) {
  if (GameObject* g = t.graphic.get()) g->SetActive(t.isOn());
}
}  // namespace

void Toggle::setIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  bool inGroup = GroupLive(*this);
  ToggleGroup* g = group.get();
  // The last lit toggle of a group refuses to go off unless allowSwitchOff is set.
  if (!on && inGroup && !g->allowSwitchOff && !AnyOtherOn(*this, g)) return;
  // Must come before SwitchOthersOff: without allowSwitchOff, the others may go off only because
  // AnyOtherOn finds this one lit.
  isOn_ = on;
  ShowGraphic(*this);
  if (on && inGroup) SwitchOthersOff(*this, g, notify);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (interactable && isActiveAndEnabled()) setIsOn(!isOn_);
}

void Toggle::OnEnable() {
  ShowGraphic(*this);
  // A lit toggle that comes back takes over its group, and the others' listeners are told.
  if (isOn_ && GroupLive(*this)) SwitchOthersOff(*this, group.get(), true);
}

}  // namespace eng
