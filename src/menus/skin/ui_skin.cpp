/*
 * Fills the boy and girl grids of the skin shop, previews the tapped skin and records it as worn
 * if it is owned. A tile reports its selection through OnChangeSkinBoyFriend or
 * OnChangeSkinGirlFriend, and both end in ChangeSkin, which moves the highlight, swaps the preview
 * and updates the save. A tile's position in its grid serves as the skin's catalogue index, so the
 * order of the tile lists must match the catalogue.
 */
#include "menus/skin/ui_skin.h"

#include <algorithm>
#include <string>

#include "ads/advertisements.h"
#include "content/catalogue/config_skin.h"
#include "menus/lucky_draw/meta_screen.h"
#include "platform/engine/resources.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {

bool Owns(const std::vector<int32_t>& owned, int id) {
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// Gives null for an index outside the grid, so catalogue entries without a tile are skipped and a
// saved index out of range selects nothing.
SkinItem* TileAt(const std::vector<eng::Handle<SkinItem>>& tiles, int index) {
  if (index < 0 || index >= static_cast<int>(tiles.size())) return nullptr;
  return tiles[index].get();
}

// The selected tab is made not interactable, so only the other one can be tapped.
void SetTab(eng::Button* tab, bool selected, const std::shared_ptr<const eng::Sprite>& sprite) {
  if (!tab) return;
  tab->interactable = !selected;
  if (auto* image = tab->GetComponent<eng::Image>()) image->sprite = sprite;
}

}  // namespace

void UISkin::OnInit() {
  eng::Handle<UISkin> self(this);
  if (btnAds)
    btnAds->onClick.AddListener([self] {
      if (self) self->OnAdsClick();
    });
}

void UISkin::OnSetUp(UIParam*) {
  if (txtMessage) txtMessage->text.clear();
  GameSave* save = meta::Save();
  if (!save) return;
  for (int i = 0; i < ConfigSkin::GetBoySkinDataLength(); ++i)
    if (SkinItem* tile = TileAt(lsSkinBoyItems, i))
      tile->OnSetup(this, ConfigSkin::GetConfigSkinDataBoy(i), Owns(save->BoyFriendSkinBoughts, i),
                    false);
  for (int i = 0; i < ConfigSkin::GetGirlSkinDataLength(); ++i)
    if (SkinItem* tile = TileAt(lsSkinGirlItems, i))
      tile->OnSetup(this, ConfigSkin::GetConfigSkinDataGirl(i),
                    Owns(save->GirlFriendSkinBoughts, i), true);
  UpdateTextCoin();
  // The tiles must be set up before this, because OnSetup puts back the plain background and fills
  // in the skin data that ChangeSkin reads. This overload skips the click sound and the lock
  // check.
  if (SkinItem* boy = TileAt(lsSkinBoyItems, save->CurrentIndexBoy)) boy->OnSkinClick(false);
  if (SkinItem* girl = TileAt(lsSkinGirlItems, save->CurrentIndexGirl)) girl->OnSkinClick();
  OnShowBoySkinClick();
}

void UISkin::OnShowBoySkinClick() {
  meta::PlayClick();
  ShowGrid(false);
}

void UISkin::OnShowGirlSkinClick() {
  meta::PlayClick();
  ShowGrid(true);
}

void UISkin::ShowGrid(bool girl) {
  // For the girl grid, the boy tab gets its deselected picture and can be tapped, while the girl
  // tab gets its selected picture and cannot.
  SetTab(btnBoy.get(), !girl, girl ? spriteBtnBoyDeSelect : spriteBtnBoySelect);
  SetTab(btnGirl.get(), girl, girl ? spriteBtnGirlSelect : spriteBtnGirlDeSelect);
  if (goScrollRectBoySkin) goScrollRectBoySkin->SetActive(!girl);
  if (goScrollRectGirlSkin) goScrollRectGirlSkin->SetActive(girl);
}

void UISkin::OnAdsClick() {
  meta::PlayClick();
  eng::Handle<UISkin> self(this);
  if (auto* ads = Kestrune::Ads::Advertisements::Instance())
    ads->ShowRewardedVideo(
        [self](bool earned) {
          // The save is fetched when the advert reports back and does not depend on the screen, so
          // the 100 coins are paid even if the shop is gone by then. Only the coin text needs the
          // screen.
          GameSave* save = meta::Save();
          if (!earned || !save) return;
          save->Coin += kCoinsPerAdvert;
          meta::WriteSave();
          if (self) self->UpdateTextCoin();
        },
        kAdsPlacement);
}

void UISkin::OnCloseClick() {
  BaseUI::OnCloseClick();
  UIManager::Instance()->ShowUI(UIIndex::UISelectWeek);
  meta::PlayClick();
  meta::CloseInterstitial();
}

void UISkin::UpdateTextCoin() {
  const GameSave* save = meta::Save();
  if (txtCoin && save) txtCoin->text = std::to_string(save->Coin);
}

void UISkin::OnChangeSkinBoyFriend(const std::shared_ptr<const eng::Sprite>&, SkinItem* skinItem) {
  ChangeSkin(false, skinItem);
}

void UISkin::OnChangeSkinGirlFriend(const std::shared_ptr<const eng::Sprite>&, SkinItem* skinItem) {
  ChangeSkin(true, skinItem);
}

void UISkin::ChangeSkin(bool girl, SkinItem* skinItem) {
  eng::Handle<SkinItem>& current = girl ? curGirlSkinItem : curBoySkinItem;
  // Select has already highlighted the new tile, so choosing the current tile again must not
  // deselect it here, or its highlight would be lost.
  if (current && current.get() != skinItem) current->OnDeSelect();
  current = skinItem;

  const auto& tiles = girl ? lsSkinGirlItems : lsSkinBoyItems;
  auto at = std::find_if(tiles.begin(), tiles.end(),
                         [&](const eng::Handle<SkinItem>& t) { return t.get() == skinItem; });
  // A tile from outside the grid has no catalogue index, so neither the preview nor the save
  // changes for it.
  if (at == tiles.end()) return;
  const int index = static_cast<int>(at - tiles.begin());

  if (eng::Animator* preview = girl ? girlAnimator.get() : boyAnimator.get()) {
    // Releasing the old controller first lets the unload free its assets before the next one is
    // loaded.
    if (preview->runtimeAnimatorController) {
      preview->runtimeAnimatorController.reset();
      eng::Resources::UnloadUnusedAssets();
    }
    const ConfigSkinData& data =
        girl ? ConfigSkin::GetConfigSkinDataGirl(index) : ConfigSkin::GetConfigSkinDataBoy(index);
    preview->runtimeAnimatorController = eng::LoadAnimatorController(data.skinAnimatorName);
  }

  GameSave* save = meta::Save();
  if (!save) return;
  std::vector<int32_t>& owned = girl ? save->GirlFriendSkinBoughts : save->BoyFriendSkinBoughts;
  // A free skin costs nothing to own: choosing it adds it, so it can be worn.
  if (!Owns(owned, index) && skinItem->configSkinData.coin == 0) {
    owned.push_back(skinItem->configSkinData.id);
    skinItem->isBought = true;
  }
  // A skin that is not owned gets the highlight and the preview, but the one worn stays as it was.
  if (Owns(owned, index)) (girl ? save->CurrentIndexGirl : save->CurrentIndexBoy) = index;
}

}  // namespace Core
