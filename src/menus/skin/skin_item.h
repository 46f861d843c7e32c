#pragma once
// One tile of the skin shop. Free and owned skins show their picture and can be chosen;
// locked ones show the placeholder and a price tag ("imgFrame") that buys them.
#include <memory>

#include "content/catalogue/reward_records.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace Core {

class UISkin;

class SkinItem : public eng::Component {
 public:
  static constexpr int ValueBoughtSkin = 1000;  // every locked skin, whatever the catalogue says

  eng::Handle<eng::GameObject> goPrice;  // child "imgFrame": price tag and buy button
  eng::Handle<eng::Image> imgSkin;       // image of the child "imgGirl"
  eng::Handle<UISkin> parent;
  ConfigSkinData configSkinData;
  bool isBought = false;
  bool isSkinGirl = false;
  std::shared_ptr<const eng::Sprite> spriteDeselect, spriteSelect;
  std::shared_ptr<const eng::Sprite> spriteGirlDeselect;  // placeholder of a locked skin

  /// Wires the tile's own button and the price tag's.
  void Awake() override;

  void OnSetup(UISkin* parent, const ConfigSkinData& configSkinData, bool isBought,
               bool isSkinGirl);
  /// A tap on the tile: click, and unless locked, highlight and hand it to the screen.
  void OnSkinClick();
  /// Selection without the sound and without the lock check.
  void OnSkinClick(bool isGirl);
  void OnDeSelect();
  /// A tap on the price tag: buys with 1000 coins if there are enough, then as a tile tap.
  void OnBuyClick();

  bool IsLocked() const;

 private:
  void SetBackground(const std::shared_ptr<const eng::Sprite>& sprite);
  void ShowSkinPicture();
  void Select(bool isGirl);
};

}  // namespace Core
