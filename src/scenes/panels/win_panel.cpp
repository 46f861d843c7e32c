/*
 * Builds the win screen on the shared end-of-song frame: the coin balance, the reward, and the x5,
 * home and replay buttons, bound to the UIWin component the frame returns.
 */
#include "scenes/panels/result_panels.h"

namespace Scenes {

Core::UIWin* BuildUIWinPanel(eng::GameObject* canvas) {
  using namespace panel;
  auto* ui = result_panel::EndOfSongScreen<Core::UIWin>(canvas, "UIWin", "UI/Result/banner_win");
  eng::GameObject* root = &ui->gameObject();

  // The coin ends at x -132 and the balance text starts at 70 - 180 = -110, which leaves a gap of
  // 22.
  eng::GameObject* coins = Rect(root, "goCoin", {0, -20}, {520, 110});
  AddImage(Rect(coins, "imgCoin", {-180, 0}, {96, 96}), "UI/Common/coin");
  // Left-aligned so the balance reads right after its coin, whatever its length.
  ui->txtCoin = AddText(Rect(coins, "txtCoin", {70, 0}, {360, 110}), "0", 64);
  ui->txtCoin->alignment = eng::Text::Align::Left;

  AddImage(Rect(root, "imgCoinReward", {-150, -170}, {140, 140}), "UI/Common/coin_big");
  ui->txtCoinReward = AddText(Rect(root, "txtCoinReward", {80, -170}, {320, 130}), "+0", 96);

  ui->btnX5 = result_panel::ButtonOn(root, "btnX5", {0, -370}, {380, 150}, "UI/Result/btn_x5", ui,
                                     &Core::UIWin::OnX5Click);
  result_panel::ButtonOn(root, "btnHome", {0, -570}, {140, 140}, "UI/Common/btn_home", ui,
                         &Core::UIWin::OnHomeClick);
  // Kept on ui, as btnX5 is, so the screen can reach the button later; btnHome is bound but not
  // stored.
  ui->btnReplay =
      result_panel::ButtonOn(root, "btnReplay", {300, -570}, {300, 120}, "UI/Common/btn_purple", ui,
                             &Core::UIWin::OnWatchReplayClick, "REPLAY");
  return ui;
}

}  // namespace Scenes
