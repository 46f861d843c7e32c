#pragma once
// The pause screen: game time stands still while it is up; home, restart and resume hand
// control back to the session. It also picks a practice loop in two pauses: LOOP START marks
// the paused moment and resumes, LOOP END (a later pause) loops from the mark to there; while
// a loop runs STOP LOOP goes back to the song from where it is.
#include <string>

#include "platform/engine/object.h"
#include "ui_manager/base_ui.h"

namespace eng {
class Text;
}  // namespace eng

namespace Core {

class UIPause : public BaseUI {
 public:
  UIPause() { uiIndex = UIIndex::UIPause; }

  // Scene content.
  eng::Handle<eng::GameObject> goLoopStart, goLoopEnd, goStopLoop;
  eng::Handle<eng::Text> txtLoop;  // the mark, the loop's section or why it was refused

  /// Sets the time scale to 0; the loop buttons show what can be done now.
  void OnSetUp(UIParam* param) override;
  /// Once the interstitial has closed: the session winds down and the song list shows.
  void OnClickHome();
  /// Once the interstitial has closed: the song starts again.
  void OnClickRestart();
  /// The song goes on at once; the interstitial does not hold it back.
  void OnClickResume();
  /// Marks the paused moment as the loop's start and resumes.
  void OnClickLoopStart();
  /// Loops from the mark to the paused moment; without a note between them it says so and
  /// stays.
  void OnClickLoopEnd();
  /// Ends the loop and resumes the song from where it is.
  void OnClickStopLoop();

  static constexpr const char* kNoNotes = "No notes between the marks";

 private:
  void ShowLoopState();
  void ShowLoopText(const std::string& text);
};

}  // namespace Core
