#include <cmath>
#include <string>

#include "scenes/panels/meta_panels.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

// The wheel picture centres segment i at 120 + 60 i degrees counterclockwise from the right;
// its labels sit on those centres, between the hub and the printed coins (which start at ~250).
constexpr float kLabelRadius = 185;
constexpr float kFirstSegmentDegrees = 120;

}  // namespace

Core::UILuckyDraw* BuildUILuckyDrawPanel(eng::GameObject* canvas) {
  using namespace panel;
  using Core::UILuckyDraw;
  eng::GameObject* root = meta_panel::PopupFrame(canvas, "UILuckyDraw", "LUCKY DRAW");
  auto* ui = root->AddComponent<UILuckyDraw>();
  ui->uiIndex = Core::UIIndex::UILuckyDraw;

  eng::GameObject* wheel = Rect(root, "imgDraw", {0, 130}, {800, 800});
  ui->imgDraw = AddImage(wheel, "UI/LuckyDraw/wheel");
  for (int i = 0; i < UILuckyDraw::kSegments; ++i) {
    const float degrees = kFirstSegmentDegrees + UILuckyDraw::kSegmentDegrees * i;
    const float rad = degrees * 3.14159265f / 180.0f;
    eng::GameObject* label =
        Rect(wheel, "txtCoin" + std::to_string(i),
             {kLabelRadius * std::cos(rad), kLabelRadius * std::sin(rad)}, {180, 80});
    label->transform().localEulerAngles = {0, 0, degrees - 90};  // reads from the hub outwards
    ui->lsTextCoins.emplace_back(AddText(label, "0", 52));
  }
  AddImage(Rect(root, "imgPointer", {0, 560}, {120, 160}), "UI/LuckyDraw/pointer");

  ui->txtCountdown =
      AddText(Rect(root, "txtCountdown", {0, -340}, {600, 90}), UILuckyDraw::kFreeText, 60);
  ui->txtCountdown->color = {0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};  // on the light panel
  eng::GameObject* free = Rect(root, "btnFree", {-200, -520}, {380, 150});
  AddImage(free, "UI/LuckyDraw/btn_spin");
  ui->btnFree = meta_panel::OnClick(free, ui, &UILuckyDraw::OnFreeClick);
  eng::GameObject* ads = Rect(root, "btnAds", {200, -520}, {380, 150});
  AddImage(ads, "UI/LuckyDraw/btn_spin_ads");
  meta_panel::OnClick(ads, ui, &UILuckyDraw::OnAdsClick);
  meta_panel::CloseButton(root, ui);
  return ui;
}

}  // namespace Scenes
