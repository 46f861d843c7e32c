#include <string>
#include <vector>

#include "content/catalogue/config_skin.h"
#include "scenes/panels/meta_panels.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

constexpr int kColumns = 3;

eng::Vec2 TilePosition(int i) {
  const int row = i / kColumns, column = i % kColumns;
  return {-290.0f + 290.0f * column, 150.0f - 310.0f * row};
}

// Builds one tile, used for boy and girl skins alike, so the "imgGirl" child is the skin picture
// in both grids. The tile and its price tag carry separate buttons, which lets a press on the tag
// be told from one on the tile. No listener is attached here.
Core::SkinItem* BuildTile(eng::GameObject* grid, int i) {
  using namespace panel;
  eng::GameObject* go = Rect(grid, "SkinItem" + std::to_string(i), TilePosition(i), {240, 280});
  AddImage(go, "UI/Skin/tile");
  go->AddComponent<eng::Button>();
  auto* tile = go->AddComponent<Core::SkinItem>();
  // The deselected sprite is the picture the tile was just given, so a new tile already looks
  // deselected.
  tile->spriteDeselect = LoadSprite("UI/Skin/tile");
  tile->spriteSelect = LoadSprite("UI/Skin/tile_selected");
  tile->spriteGirlDeselect = LoadSprite("UI/Skin/tile_locked");
  tile->imgSkin = AddImage(Rect(go, "imgGirl", {0, 0}, {240, 280}));
  eng::GameObject* price = Rect(go, "imgFrame", {0, -100}, {210, 84});
  tile->goPrice = price;
  // The tag picture carries the coin and the price; a text on top printed it twice.
  AddImage(price, "UI/Skin/price_tag");
  price->AddComponent<eng::Button>();
  return tile;
}

// Appends to `out` without clearing it, so an empty list gives `out[i]` = tile `i`. The 660-high
// box holds two rows, six tiles. A seventh would be centred at y = -470, below the box's lower
// edge at -330.
eng::GameObject* BuildGrid(eng::GameObject* root, const std::string& name, int tiles,
                           std::vector<eng::Handle<Core::SkinItem>>& out) {
  eng::GameObject* grid = panel::Rect(root, name, {0, -200}, {900, 660});
  for (int i = 0; i < tiles; ++i) out.emplace_back(BuildTile(grid, i));
  return grid;
}

eng::Animator* SkinPreview(eng::GameObject* root, const std::string& name, eng::Vec2 pos) {
  eng::GameObject* go = panel::Rect(root, name, pos, {240, 262});  // 0.55 of a character frame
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

  // The shop replaces the song list, so its backdrop is the hub picture, dimmed.
  eng::Image* backdrop = root->GetComponent<eng::Image>();
  backdrop->sprite = LoadSprite("UI/SongSelect/bg");
  backdrop->color = {0.45f, 0.45f, 0.5f, 1};

  // The wallet sits in the panel's body, below the header band, in dark ink.
  AddImage(Rect(root, "imgCoin", {-390, 490}, {80, 80}), "UI/Common/coin");
  ui->txtCoin = AddText(Rect(root, "txtCoin", {-160, 490}, {360, 80}), "0", 52);
  ui->txtCoin->alignment = eng::Text::Align::Left;
  ui->txtCoin->color = {0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};

  // Each preview stands over its own tab.
  ui->boyAnimator = SkinPreview(root, "imgBoyPreview", {-160, 310});
  ui->girlAnimator = SkinPreview(root, "imgGirlPreview", {160, 310});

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
  // What a tap on a skin that cannot be had yet says.
  ui->txtMessage = AddText(Rect(root, "txtMessage", {0, -720}, {900, 60}), "", 36);
  ui->txtMessage->color = {0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};  // ink on the panel
  meta_panel::CloseButton(root, ui);
  return ui;
}

}  // namespace Scenes
