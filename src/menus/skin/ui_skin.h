#pragma once
// The skin shop: a boy grid and a girl grid of SkinItem tiles, two animated previews, the
// coin count and a button that pays 100 coins for a rewarded advert. The chosen skins are
// the save's CurrentIndexBoy / CurrentIndexGirl.
#include <memory>
#include <vector>

#include "menus/skin/skin_item.h"
#include "platform/engine/animator.h"
#include "platform/engine/ui.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UISkin : public BaseUI {
 public:
  static constexpr int kCoinsPerAdvert = 100;
  static constexpr const char* kAdsPlacement = "click_ads_skin";

  std::vector<eng::Handle<SkinItem>> lsSkinBoyItems, lsSkinGirlItems;  // in id order
  eng::Handle<eng::GameObject> goScrollRectBoySkin, goScrollRectGirlSkin;
  eng::Handle<eng::Button> btnBoy, btnGirl;
  std::shared_ptr<const eng::Sprite> spriteBtnBoySelect, spriteBtnBoyDeSelect;
  std::shared_ptr<const eng::Sprite> spriteBtnGirlSelect, spriteBtnGirlDeSelect;
  eng::Handle<eng::Button> btnAds;
  eng::Handle<eng::Text> txtCoin;
  eng::Handle<eng::Text> txtMessage;  // why a tap did nothing, e.g. too few coins
  eng::Handle<eng::Animator> boyAnimator, girlAnimator;
  eng::Handle<SkinItem> curBoySkinItem, curGirlSkinItem;  // highlighted tiles

  void OnInit() override;
  /// Sets every tile up from the catalogue and the owned lists, highlights the chosen skins
  /// and opens on the boy grid.
  void OnSetUp(UIParam* param) override;
  void OnShowBoySkinClick();
  void OnShowGirlSkinClick();
  /// 100 coins once the rewarded advert is earned.
  void OnAdsClick();
  /// Back to the song list.
  void OnCloseClick() override;
  void UpdateTextCoin();
  /// A tile was chosen: highlight it, preview its animation, and choose it if owned.
  void OnChangeSkinBoyFriend(const std::shared_ptr<const eng::Sprite>& spriteBoy,
                             SkinItem* skinItem);
  void OnChangeSkinGirlFriend(const std::shared_ptr<const eng::Sprite>& spriteGirl,
                              SkinItem* skinItem);

 private:
  void ChangeSkin(bool girl, SkinItem* skinItem);
  void ShowGrid(bool girl);
};

}  // namespace Core
