#pragma once
// Data handed to a screen when it is shown. The caller owns it; the manager does not keep it.
#include <cstdint>
#include <string>

namespace Core {

enum class Difficult : int32_t;

class UIParam {
 public:
  virtual ~UIParam() = default;
};

class GameplayParam : public UIParam {
 public:
  std::string nameSong;
  Difficult difficult{};
  int32_t maxValueSlider = 0;  // twice the song's maximum number of misses
};

class LoseParam : public UIParam {
 public:
  bool isShowSkipBtn = false;
};

class WinParam : public UIParam {
 public:
  int32_t valueCoinReward = 0;
};

class RewardParam : public UIParam {
 public:
  int32_t numberCoin = 0;
};

}  // namespace Core
