#include "scenes/panels/result_panels.h"

namespace Scenes {

Core::UIWin* BuildUIWinPanel(eng::GameObject* canvas) {
  using namespace panel;
  eng::GameObject* root = result_panel::Screen(canvas, "UIWin", "UI/Result/banner_win");
  auto* ui = root->AddComponent<Core::UIWin>();

  eng::GameObject* coins = Rect(root, "goCoin", {0, 340}, {520, 110});
  AddImage(Rect(coins, "imgCoin", {-180, 0}, {96, 96}), "UI/Common/coin");
  // Left-aligned so the balance reads right after its coin, whatever its length.
  ui->txtCoin = AddText(Rect(coins, "txtCoin", {70, 0}, {360, 110}), "0", 64);
  ui->txtCoin->alignment = eng::Text::Align::Left;

  AddImage(Rect(root, "imgCoinReward", {0, 110}, {220, 220}), "UI/Common/coin_big");
  ui->txtCoinReward = AddText(Rect(root, "txtCoinReward", {0, -60}, {600, 130}), "+0", 96);

  ui->btnX5 = result_panel::ButtonOn(root, "btnX5", {0, -280}, {380, 150}, "UI/Result/btn_x5", ui,
                                     &Core::UIWin::OnX5Click);
  result_panel::ButtonOn(root, "btnHome", {0, -500}, {140, 140}, "UI/Common/btn_home", ui,
                         &Core::UIWin::OnHomeClick);
  return ui;
}

}  // namespace Scenes
