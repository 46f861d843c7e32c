#pragma once
// Narrowing of JSON numbers without undefined behaviour: a value past the range of the target
// type (1e300 for a float, 5e9 for a 32-bit integer) is refused instead of cast.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace jsonnum {

inline std::optional<float> ToFloat(double d) {
  if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(d);
}

/// Truncated toward zero, like the cast it replaces.
inline std::optional<int32_t> ToInt32(double d) {
  const double t = std::trunc(d);
  if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max()))
    return std::nullopt;
  return static_cast<int32_t>(t);
}

inline std::optional<float> Float(const nlohmann::json& v) {
  if (!v.is_number()) return std::nullopt;
  return ToFloat(v.get<double>());
}

inline std::optional<int32_t> Int32(const nlohmann::json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return std::nullopt;
    return static_cast<int32_t>(u);
  }
  if (v.is_number_integer()) {
    const auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      return std::nullopt;
    return static_cast<int32_t>(i);
  }
  if (v.is_number_float()) return ToInt32(v.get<double>());
  return std::nullopt;
}

}  // namespace jsonnum
