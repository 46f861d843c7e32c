#pragma once
#include <cstdint>

namespace Core {

/// Screen indexes of the game scene's panels. 14 stays reserved for COUNT.
enum class UIIndex : int32_t {
  UIGameplay = 0,
  UILoading = 1,
  UILose = 2,
  UILuckyDraw = 3,
  UIMain = 4,
  UIOption = 5,
  UIRewardLogin = 6,
  UISelectWeek = 7,
  UISkin = 8,
  UIWin = 9,
  UIReward = 10,
  UIPause = 11,
  UIRate = 12,
  UINoInternet = 13,
  COUNT = 14,
  UINotyNewSong = 15,
  UICalibration = 16,
};

/// The enumerator's name ("UISelectWeek"), or "UIIndex(<n>)" for other values.
const char* UIIndexName(UIIndex index);

}  // namespace Core
