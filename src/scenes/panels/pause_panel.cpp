/*
 * Builds the pause screen: a banner above home, restart and resume buttons, then a row of loop
 * buttons and a text line. The objects that depend on the loop's state are stored in the
 * component's fields, and the starting state offers only the loop start.
 */
#include "scenes/panels/result_panels.h"

namespace Scenes {

Core::UIPause* BuildUIPausePanel(eng::GameObject* canvas) {
  eng::GameObject* root = result_panel::Screen(canvas, "UIPause", "UI/Result/banner_pause");
  auto* ui = root->AddComponent<Core::UIPause>();
  using P = Core::UIPause;
  result_panel::ButtonOn(root, "btnHome", {-260, 0}, {140, 140}, "UI/Common/btn_home", ui,
                         &P::OnClickHome);
  result_panel::ButtonOn(root, "btnRestart", {0, 0}, {140, 140}, "UI/Common/btn_restart", ui,
                         &P::OnClickRestart);
  result_panel::ButtonOn(root, "btnResume", {260, 0}, {140, 140}, "UI/Common/btn_resume", ui,
                         &P::OnClickResume);
  // The loop's buttons share a row; the session's state picks which show.
  ui->goLoopStart =
      &result_panel::ButtonOn(root, "btnLoopStart", {-215, -220}, {400, 130},
                              "UI/Common/btn_purple", ui, &P::OnClickLoopStart, "LOOP START")
           ->gameObject();
  ui->goLoopEnd =
      &result_panel::ButtonOn(root, "btnLoopEnd", {215, -220}, {400, 130}, "UI/Common/btn_purple",
                              ui, &P::OnClickLoopEnd, "LOOP END")
           ->gameObject();
  // This button spans -210 to 210 and overlaps both others, which span -415 to -15 and 15 to 415,
  // so it should not be shown together with either of them.
  ui->goStopLoop =
      &result_panel::ButtonOn(root, "btnStopLoop", {0, -220}, {420, 130}, "UI/Common/btn_purple",
                              ui, &P::OnClickStopLoop, "STOP LOOP")
           ->gameObject();
  ui->goLoopEnd->SetActive(false);
  ui->goStopLoop->SetActive(false);
  // The line starts empty, so nothing is written under the loop buttons at first.
  ui->txtLoop = panel::AddText(panel::Rect(root, "txtLoop", {0, -350}, {860, 80}), "", 44);
  return ui;
}

}  // namespace Scenes
