#pragma once
// Skins, daily-login slots and lucky-draw segments.
#include <cstdint>
#include <string>

namespace Core {

/// One character skin. `id` equals the entry's position in its list.
struct ConfigSkinData {
  int32_t id = 0;
  std::string skinAnimator;  // carried, not read
  std::string skinAnimatorName;
  int32_t coin = 0;  // 0: free
  std::string spriteSkin;
};

/// One slot of the seven-day login cycle.
struct ConfigDailyLoginData {
  std::string day;  // authoring label
  int32_t id = 0;
  int32_t coin = 0;
};

/// One segment of the lucky-draw wheel.
struct ConfigLuckyDrawData {
  int32_t id = 0;
  int32_t coin = 0;
};

}  // namespace Core
