/*
 * Drives one tile of the skin shop: its picture, its highlight, its price tag and the purchase.
 * OnSetup fills the tile from the catalogue, and taps lead to Select, which highlights it and
 * reports it to the owning UISkin. That screen removes the previous highlight and records the
 * choice. The visible price tag doubles as the lock, so showing or hiding it changes what a tap
 * may do.
 */
#include "menus/skin/skin_item.h"

#include "content/save/game_save.h"
#include "menus/lucky_draw/meta_screen.h"
#include "menus/skin/ui_skin.h"
#include "platform/engine/resources.h"

namespace Core {

void SkinItem::Awake() {
  eng::Handle<SkinItem> self(this);
  if (auto* button = GetComponent<eng::Button>())
    button->onClick.AddListener([self] {
      if (self) self->OnSkinClick();
    });
  // A handle set in the scene takes precedence over the child lookup, which must come before the
  // tag's button is wired below.
  if (!goPrice) goPrice = gameObject().Find("imgFrame");
  if (goPrice)
    if (auto* buy = goPrice->GetComponent<eng::Button>())
      buy->onClick.AddListener([self] {
        if (self) self->OnBuyClick();
      });
  if (!imgSkin)
    if (eng::GameObject* picture = gameObject().Find("imgGirl"))
      imgSkin = picture->GetComponent<eng::Image>();
}

void SkinItem::OnSetup(UISkin* owner, const ConfigSkinData& data, bool bought, bool girl) {
  parent = owner;
  configSkinData = data;
  isBought = bought;
  isSkinGirl = girl;
  SetBackground(spriteDeselect);
  const bool open = configSkinData.coin == 0 || isBought;
  if (goPrice) goPrice->SetActive(!open);
  if (open)
    ShowSkinPicture();
  else if (imgSkin)
    imgSkin->sprite = spriteGirlDeselect;
}

// A tile without a price tag object counts as unlocked, whatever isBought says.
bool SkinItem::IsLocked() const { return goPrice && goPrice->activeSelf(); }

void SkinItem::OnSkinClick() {
  meta::PlayClick();
  if (IsLocked()) return;
  Select(isSkinGirl);
}

void SkinItem::OnSkinClick(bool isGirl) { Select(isGirl); }

void SkinItem::Select(bool isGirl) {
  SetBackground(spriteSelect);
  if (!parent) return;
  if (isGirl)
    parent->OnChangeSkinGirlFriend(imgSkin ? imgSkin->sprite : nullptr, this);
  else
    parent->OnChangeSkinBoyFriend(imgSkin ? imgSkin->sprite : nullptr, this);
}

void SkinItem::OnDeSelect() { SetBackground(spriteDeselect); }

void SkinItem::OnBuyClick() {
  meta::PlayClick();
  GameSave* save = meta::Save();
  // Exactly 1000 coins are enough and leave 0. A skin already bought is not charged twice.
  if (save && save->Coin >= ValueBoughtSkin && !isBought) {
    isBought = true;
    save->Coin -= ValueBoughtSkin;
    if (goPrice) goPrice->SetActive(false);
    (isSkinGirl ? save->GirlFriendSkinBoughts : save->BoyFriendSkinBoughts)
        .push_back(configSkinData.id);
    meta::WriteSave();  // the skin and the coins it cost change together, at once
    if (parent) parent->UpdateTextCoin();
    ShowSkinPicture();
  } else if (save && !isBought && parent && parent->txtMessage) {
    parent->txtMessage->text = "Not enough coins: this skin costs " +
                               std::to_string(ValueBoughtSkin) + ". Watch an advert for more!";
  }
  // After a purchase the tag is hidden and the id is in the owned list, so this tap passes the
  // lock and UISkin puts the skin on. After a refusal the tag still shows and the tap stops at the
  // lock.
  OnSkinClick();
}

void SkinItem::SetBackground(const std::shared_ptr<const eng::Sprite>& sprite) {
  if (auto* background = GetComponent<eng::Image>()) background->sprite = sprite;
}

void SkinItem::ShowSkinPicture() {
  if (imgSkin) imgSkin->sprite = eng::Resources::Load<eng::Sprite>(configSkinData.spriteSkin);
}

}  // namespace Core
