/*
 * Keeps a slider's value inside its limits. Both setters go through Set, which stores the value,
 * updates the fill image and then notifies. Reading clamps again, so limits changed later apply at
 * once.
 */
#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/engine/ui.h"

namespace eng {

namespace {
float Clamped(const Slider& s, float v) {
  // The limits may be given in reverse; std::clamp requires lo <= hi.
  float lo = std::min(s.minValue, s.maxValue), hi = std::max(s.minValue, s.maxValue);
  if (s.wholeNumbers) v = std::round(v);
  return std::clamp(v, lo, hi);
}
}  // namespace

float Slider::value() const { return Clamped(*this, value_); }

void Slider::setValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) {
    Debug::LogWarning("Slider on '" + gameObject().Path() + "': value is not a number, kept " +
                      std::to_string(value()));
    return;
  }
  float before = value();
  value_ = Clamped(*this, v);
  if (auto* fill = fillImage.get()) fill->SetFill(normalizedValue());
  // Listeners run only on a real change, though the fill is refreshed either way.
  if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Avoids dividing by zero. Reversed limits work: from 10 to 0, a value of 4 gives -6 / -10 =
  // 0.6.
  if (maxValue == minValue) return 0;
  return Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::OnEnable() {
  if (auto* fill = fillImage.get()) fill->SetFill(normalizedValue());
}

}  // namespace eng
