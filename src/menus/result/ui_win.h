#pragma once
// The win screen: credits the song's coin reward, once per showing, either as it stands on
// the way home or five-fold through a rewarded advert.
#include "menus/result/result_summary.h"
#include "platform/engine/object.h"
#include "ui_manager/base_ui.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace Core {

class UIWin : public BaseUI {
 public:
  eng::Handle<eng::Text> txtCoin;        // the player's coins
  eng::Handle<eng::Text> txtCoinReward;  // "+" and the reward
  eng::Handle<eng::Button> btnX5;        // the five-fold advert button
  eng::Handle<ResultSummary> summary;    // how the song was played
  eng::Handle<eng::Button> btnReplay;    // watch the play's replay (shown when there is one)
  int valueCoinReward = 0;
  /// Set once the five-fold reward has been paid: the home button then adds nothing.
  bool isWatchAds = false;

  UIWin() { uiIndex = UIIndex::UIWin; }
  /// Plays the victory sound, shows the coins before the reward and offers the advert.
  void OnSetUp(UIParam* param) override;
  /// Back to the song list; pays the base reward unless the advert already paid.
  void OnHomeClick();
  /// Asks for a rewarded video; when it is earned pays five times the reward.
  void OnX5Click();
  /// Plays the song again with the recorded input; the reward is paid first, as on the way
  /// home, so watching costs nothing.
  void OnWatchReplayClick();

 private:
  void ShowReward();
};

}  // namespace Core
