#pragma once
// Data handed to a screen when it is shown. The caller owns it; the manager does not keep it.
#include <cstdint>
#include <string>
#include <vector>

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
  float countdownStep = 1;     // seconds a count lasts: shorter for a song played faster
};

/// How one song was played, for the result screens.
struct PlaySummary {
  struct Hit {
    float songTime = 0;  // music seconds
    float errorMs = 0;   // from the arrow's arrival; negative = early
  };
  int32_t score = 0, hits = 0, misses = 0, maxCombo = 0;
  float meanErrorMs = 0, spreadErrorMs = 0;  // mean and standard deviation of the hits
  float songLength = 0;                      // seconds
  std::vector<Hit> lsHits;
  std::vector<float> lsMissTimes;  // music seconds
  bool hasPlay = false;            // false: nothing to show (a screen shown without a song)
  bool isNewBest = false;
  int32_t bestScore = 0;  // the best score before this song, 0 for a first play
  // Timing tiers of the hits (real time), the accuracy in percent and its marks.
  int32_t perfect = 0, great = 0, good = 0, ok = 0;
  double accuracy = 0;
  bool fullCombo = false, allPerfect = false;
  float bestAccuracy = 0;     // the best accuracy before this song
  int32_t ratePercent = 100;  // the rate the song was played at, in hundredths
};

class LoseParam : public UIParam {
 public:
  bool isShowSkipBtn = false;
  PlaySummary summary;
};

class WinParam : public UIParam {
 public:
  int32_t valueCoinReward = 0;
  PlaySummary summary;
};

class RewardParam : public UIParam {
 public:
  int32_t numberCoin = 0;
};

}  // namespace Core
