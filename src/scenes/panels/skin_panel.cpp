#include <string>
#include <vector>

#include "content/catalogue/config_skin.h"
#include "scenes/panels/meta_panels.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

constexpr int kColumns = 3;

eng::Vec2 TilePosition(int i) {
  return {-290.0f + 290.0f * (i % kColumns), 150.0f - 310.0f * (i / kColumns)};
}

Core::SkinItem* BuildTile(eng::GameObject* grid, int i) {
  using namespace panel;
  eng::GameObject* go = Rect(grid, "SkinItem" + std::to_string(i), TilePosition(i), {240, 280});
  AddImage(go, "UI/Skin/tile");
  go->AddComponent<eng::Button>();
  auto* tile = go->AddComponent<Core::SkinItem>();
  tile->spriteDeselect = LoadSprite("UI/Skin/tile");
  tile->spriteSelect = LoadSprite("UI/Skin/tile_selected");
  tile->spriteGirlDeselect = LoadSprite("UI/Skin/tile_locked");
  tile->imgSkin = AddImage(Rect(go, "imgGirl", {0, 0}, {240, 280}));
  eng::GameObject* price = Rect(go, "imgFrame", {0, -100}, {210, 84});
  tile->goPrice = price;
  AddImage(price, "UI/Skin/price_tag");
  price->AddComponent<eng::Button>();
  AddText(Rect(price, "txtPrice", {25, 0}, {150, 70}),
          std::to_string(Core::SkinItem::ValueBoughtSkin), 40);
  return tile;
}

eng::GameObject* BuildGrid(eng::GameObject* root, const std::string& name, int tiles,
                           std::vector<eng::Handle<Core::SkinItem>>& out) {
  eng::GameObject* grid = panel::Rect(root, name, {0, -200}, {900, 660});
  for (int i = 0; i < tiles; ++i) out.emplace_back(BuildTile(grid, i));
  return grid;
}

eng::Animator* SkinPreview(eng::GameObject* root, const std::string& name, eng::Vec2 pos) {
  eng::GameObject* go = panel::Rect(root, name, pos, {264, 288});  // 0.6 of a character frame
  panel::AddImage(go);
  return go->AddComponent<eng::Animator>();
}

}  // namespace

Core::UISkin* BuildUISkinPanel(eng::GameObject* canvas) {
  using namespace panel;
  using Core::UISkin;
  eng::GameObject* root = meta_panel::PopupFrame(canvas, "UISkin", "SKINS");
  auto* ui = root->AddComponent<UISkin>();
  ui->uiIndex = Core::UIIndex::UISkin;

  AddImage(Rect(root, "imgCoin", {-380, 540}, {96, 96}), "UI/Common/coin");
  ui->txtCoin = AddText(Rect(root, "txtCoin", {-220, 540}, {220, 90}), "0", 56);
  ui->txtCoin->alignment = eng::Text::Align::Left;

  ui->girlAnimator = SkinPreview(root, "imgGirlPreview", {-160, 330});
  ui->boyAnimator = SkinPreview(root, "imgBoyPreview", {160, 330});

  ui->spriteBtnBoySelect = LoadSprite("UI/Skin/tab_boy_on");
  ui->spriteBtnBoyDeSelect = LoadSprite("UI/Skin/tab_boy_off");
  ui->spriteBtnGirlSelect = LoadSprite("UI/Skin/tab_girl_on");
  ui->spriteBtnGirlDeSelect = LoadSprite("UI/Skin/tab_girl_off");
  eng::GameObject* boyTab = Rect(root, "btnBoy", {-160, 150}, {300, 120});
  AddImage(boyTab, "UI/Skin/tab_boy_on");
  ui->btnBoy = meta_panel::OnClick(boyTab, ui, &UISkin::OnShowBoySkinClick);
  eng::GameObject* girlTab = Rect(root, "btnGirl", {160, 150}, {300, 120});
  AddImage(girlTab, "UI/Skin/tab_girl_off");
  ui->btnGirl = meta_panel::OnClick(girlTab, ui, &UISkin::OnShowGirlSkinClick);

  ui->goScrollRectBoySkin = BuildGrid(root, "goScrollRectBoySkin",
                                      Core::ConfigSkin::GetBoySkinDataLength(), ui->lsSkinBoyItems);
  ui->goScrollRectGirlSkin = BuildGrid(
      root, "goScrollRectGirlSkin", Core::ConfigSkin::GetGirlSkinDataLength(), ui->lsSkinGirlItems);

  // The screen wires this one itself (OnInit).
  eng::GameObject* ads = Rect(root, "btnAds", {0, -600}, {360, 140});
  AddImage(ads, "UI/Common/btn_ads");
  AddText(Rect(ads, "Text", {40, 0}, {240, 120}), "+" + std::to_string(UISkin::kCoinsPerAdvert),
          52);
  ui->btnAds = ads->AddComponent<eng::Button>();
  meta_panel::CloseButton(root, ui);
  return ui;
}

}  // namespace Scenes
