#include "scenes/panels/meta_panels.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace meta_panel {

eng::GameObject* PopupFrame(eng::GameObject* canvas, const std::string& name,
                            const std::string& title) {
  using namespace panel;
  eng::GameObject* root = DimmedRoot(canvas, name, 0.6f);
  AddImage(Rect(root, "imgPanel", {0, 0}, {960, 1400}), "UI/Common/panel_large");
  AddImage(Rect(root, "imgTitle", {0, 640}, {760, 170}), "UI/Common/title_ribbon");
  // The ribbon's box is ~600 units wide; 60 keeps "DAILY REWARD" inside it.
  AddText(Rect(root, "txtTitle", {0, 650}, {600, 120}), title, 60);
  return root;
}

eng::GameObject* CloseButton(eng::GameObject* root, Core::BaseUI* screen) {
  eng::GameObject* close = panel::Rect(root, "btnClose", {420, 640}, {120, 120});
  panel::AddImage(close, "UI/Common/btn_close");
  OnClick<Core::BaseUI>(close, screen, &Core::BaseUI::OnCloseClick);
  return close;
}

}  // namespace meta_panel

Core::UIReward* BuildUIRewardPanel(eng::GameObject* canvas) {
  using namespace panel;
  // Darker than the popups: it opens over the busy wheel, whose labels would fight the amount.
  eng::GameObject* root = DimmedRoot(canvas, "UIReward", 0.82f);
  auto* ui = root->AddComponent<Core::UIReward>();
  ui->uiIndex = Core::UIIndex::UIReward;
  AddImage(Rect(root, "imgRays", {0, 100}, {800, 800}), "UI/Reward/rays");
  AddImage(Rect(root, "imgBanner", {0, 520}, {700, 180}), "UI/Reward/banner");
  AddImage(Rect(root, "imgCoin", {0, 100}, {220, 220}), "UI/Common/coin_big");
  ui->txtCoin = AddText(Rect(root, "txtCoin", {0, -160}, {600, 120}), "+0", 96);
  // Above the lucky draw's spin buttons, which the popup shows over.
  eng::GameObject* claim = Rect(root, "btnClose", {0, -330}, {360, 140});
  AddImage(claim, "UI/Common/btn_green");
  AddText(Rect(claim, "Text", {0, 0}, {360, 140}), "CLAIM", 56);
  meta_panel::OnClick<Core::BaseUI>(claim, ui, &Core::BaseUI::OnCloseClick);
  return ui;
}

}  // namespace Scenes
