#pragma once
// The prize wheel: one free spin every ValueTimeCountdown seconds, more for a rewarded advert.
// The prize is drawn when the spin starts; the wheel turns to it and, a second after it
// stops, the reward popup credits the coins.
#include <string>
#include <vector>

#include "platform/engine/ui.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UILuckyDraw : public BaseUI {
 public:
  static constexpr double ValueTimeCountdown = 7199;  // one second short of two hours
  static constexpr int kSegments = 6;
  static constexpr float kSegmentDegrees = 60;
  static constexpr float kRestAngle = -30;  // segment 0 under the pointer
  static constexpr float kMinSpinSeconds = 3.5f, kMaxSpinSeconds = 5.0f;
  static constexpr float kRewardDelay = 1.0f;  // after the wheel stops
  static constexpr const char* kFreeText = "FREE";

  eng::Handle<eng::Image> imgDraw;
  std::vector<eng::Handle<eng::Text>> lsTextCoins;  // one per segment, in segment order
  eng::Handle<eng::Text> txtCountdown;
  eng::Handle<eng::Button> btnFree;
  double timerCountdown = 0;
  bool isShowCountdown = false;
  bool isAds = false;

  /// Reads the saved moment of the next free spin, labels the segments, rests the wheel.
  void OnSetUp(UIParam* param) override;
  /// Restarts the saved free-spin timer, then spins.
  void OnFreeClick();
  /// Spins once the rewarded advert is earned; the free-spin timer is left alone.
  void OnAdsClick();
  /// Draws the prize and turns the wheel to it; its reward popup follows a second later.
  void Spin();
  void OnCloseClick() override;
  void Update() override;

  /// "h:mm:ss" of a countdown in seconds (hours as many digits as needed).
  static std::string FormatCountdown(double seconds);
  /// The wheel's final z rotation for a prize segment: ten turns plus the segment.
  static float EndAngle(int index);

 private:
  void ShowCountdown();
  void OnSpinEnded(int serial, int index, bool freeSpin);
  /// Pays the prizes of spins whose popup has not shown yet (the screen is closing).
  void PayPendingPrizes();

  int spinSerial_ = 0;  // the latest spin, the one that turns the wheel
  struct PendingPrize {
    int serial, index;
  };
  std::vector<PendingPrize> pending_;  // spun, their popup not yet shown
};

}  // namespace Core
