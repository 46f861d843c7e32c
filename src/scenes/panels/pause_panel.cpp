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
  result_panel::ButtonOn(root, "btnLoop", {0, -220}, {420, 130}, "UI/Common/btn_purple", ui,
                         &P::OnClickLoop, "LOOP HERE");
  return ui;
}

}  // namespace Scenes
