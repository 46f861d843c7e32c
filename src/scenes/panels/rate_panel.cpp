/*
 * Builds the rating prompt: a small titled panel with a message, a rate button and a close button,
 * over a dimmed root. The store link is kept on the screen component, which also handles the
 * presses.
 */
#include "scenes/panels/result_panels.h"

namespace Scenes {

Core::UIRate* BuildUIRatePanel(eng::GameObject* canvas, const std::string& storeLink) {
  using namespace panel;
  eng::GameObject* root = DimmedRoot(canvas, "UIRate", 0.6f);
  auto* ui = root->AddComponent<Core::UIRate>();
  ui->linkApp = storeLink;
  TitledPanel(root, "UI/Common/panel_small", {820, 640}, "RATE US", 250, {700, 110});
  // The stars are one picture without a button, so pressing them rates nothing.
  AddImage(Rect(root, "imgStars", {0, 90}, {560, 130}), "UI/Rate/stars");
  AddText(Rect(root, "txtMessage", {0, -40}, {740, 100}), "Enjoying the beat? Tell us!", 44)
      ->color = {0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};  // on the light panel
  result_panel::ButtonOn(root, "btnRate", {0, -190}, {360, 140}, "UI/Common/btn_green", ui,
                         &Core::UIRate::OnRateClick, "RATE");
  // The button's right and top edges, 410 and 320, line up with those of the 820 by 640 panel.
  result_panel::ButtonOn<Core::BaseUI>(root, "btnClose", {350, 260}, {120, 120},
                                       "UI/Common/btn_close", ui, &Core::BaseUI::OnCloseClick);
  return ui;
}

}  // namespace Scenes
