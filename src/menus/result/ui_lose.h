#pragma once
// The loss screen: restart or home, offered only after the first 2 seconds of every showing.
#include "menus/result/result_summary.h"
#include "platform/engine/object.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UILose : public BaseUI {
 public:
  eng::Handle<eng::GameObject> goBtnSkip;  // never shown in this game
  eng::Handle<eng::GameObject> goBtn;      // the restart and home buttons
  eng::Handle<ResultSummary> summary;      // how the song was played
  eng::Handle<eng::GameObject> goReplay;   // watch the play's replay (shown when there is one)

  /// Seconds the buttons stay hidden after the screen is shown.
  static constexpr float kButtonDelay = 2.0f;

  UILose() { uiIndex = UIIndex::UILose; }
  void OnSetUp(UIParam* param) override;
  /// Interstitial "restart"; once it has closed, the song starts again.
  void OnRestartClicked();
  /// To the song list at once; the session is wound down when the interstitial has closed.
  void OnHomeClick();
  /// Plays the song again with the recorded input.
  void OnWatchReplayClick();
};

}  // namespace Core
