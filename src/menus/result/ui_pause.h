#pragma once
// The pause screen: game time stands still while it is up; home, restart and resume hand
// control back to the session.
#include "ui_manager/base_ui.h"

namespace Core {

class UIPause : public BaseUI {
 public:
  UIPause() { uiIndex = UIIndex::UIPause; }
  /// Sets the time scale to 0.
  void OnSetUp(UIParam* param) override;
  /// Once the interstitial has closed: the session winds down and the song list shows.
  void OnClickHome();
  /// Once the interstitial has closed: the song starts again.
  void OnClickRestart();
  /// The song goes on at once; the interstitial does not hold it back.
  void OnClickResume();
  /// Loops the notes around the paused moment (the practice loop) and resumes into it.
  void OnClickLoop();
};

}  // namespace Core
