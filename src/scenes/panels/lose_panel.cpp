/*
 * Builds the lose screen from the shared end-of-song screen, adding a hidden skip button, a
 * restart and home pair, and a replay button. The screen component is created first because the
 * buttons bind to it and its fields receive the objects made here.
 */
#include "scenes/panels/result_panels.h"

namespace Scenes {

Core::UILose* BuildUILosePanel(eng::GameObject* canvas) {
  using namespace panel;
  auto* ui = result_panel::EndOfSongScreen<Core::UILose>(canvas, "UILose", "UI/Result/banner_lose");
  eng::GameObject* root = &ui->gameObject();

  // The skip button has no action in this game; the screen keeps it hidden.

  eng::GameObject* skip = Rect(root, "btnSkip", {0, -60}, {360, 140});
  AddImage(skip, "UI/Common/btn_blue");
  AddText(Fill(skip, "Text"), "SKIP", 56);
  skip->SetActive(false);
  ui->goBtnSkip = skip;

  // Restart and home share this parent, so switching goBtn shows or hides both; the replay button
  // hangs off the root and is unaffected.
  eng::GameObject* group = Rect(root, "goBtn", {0, -250}, {600, 200});
  result_panel::ButtonOn(group, "btnRestart", {-130, 0}, {140, 140}, "UI/Common/btn_restart", ui,
                         &Core::UILose::OnRestartClicked);
  result_panel::ButtonOn(group, "btnHome", {130, 0}, {140, 140}, "UI/Common/btn_home", ui,
                         &Core::UILose::OnHomeClick);
  ui->goBtn = group;
  ui->goReplay =
      &result_panel::ButtonOn(root, "btnReplay", {0, -440}, {300, 120}, "UI/Common/btn_purple", ui,
                              &Core::UILose::OnWatchReplayClick, "REPLAY")
           ->gameObject();
  return ui;
}

}  // namespace Scenes
