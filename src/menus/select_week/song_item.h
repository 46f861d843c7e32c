#pragma once
// One card of the song list: picture, name, best score, and either the difficulty choice with
// the play button (an unlocked song) or the price with buy and play-once-for-an-advert buttons.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui.h"

namespace Core {

class UISelectWeek;

class SongItem : public eng::Component {
 public:
  // Scene content.
  eng::Handle<eng::Image> imgIcon;
  eng::Handle<eng::Image> imgDifficult;
  std::vector<std::shared_ptr<const eng::Sprite>> lsSpriteDifficults;  // Easy, Normal, Hard
  eng::Handle<eng::Text> txtScore, txtNameSong, txtPrice;
  eng::Handle<eng::GameObject> goPlay;                       // shown for an unlocked song
  eng::Handle<eng::GameObject> goBought;                     // shown for a locked song
  std::shared_ptr<const eng::Sprite> loading;                // placeholder while the picture loads
  std::vector<std::shared_ptr<const eng::Sprite>> lsFrames;  // cycled by song index

  // Written by OnSetup.
  int indexMod = 0, indexWeek = 0, indexSong = 0;
  int indexDifficult = 0;
  /// The rate chosen on the card, in hundredths; its bests are the ones shown.
  int ratePercent = 100;
  int price = 0;
  eng::Handle<UISelectWeek> parent;

  /// Fills the card for one song and starts loading its picture.
  void OnSetup(UISelectWeek* parent, int indexMode, int indexWeek, int indexSong,
               const std::string& nameSong, const std::string& spritePath, int score, int price,
               bool isBought);
  /// Drops the card's picture (and forgets a picture still loading).
  void ClearCache();
  /// Shows the play group in place of the purchase group.
  void ShowBuyItem();

  /// Steps the difficulty by `index` (the arrows pass -1 and +1), wrapping at both ends.
  void OnDifficultClick(int index);
  void OnPlayClick();
  /// Buys the song when the coins suffice; otherwise nothing happens.
  void OnBuyClick();
  /// Plays the locked song once after a rewarded advert; it stays locked.
  void OnAdsClick();

  /// The card's own background image.
  eng::Image* Frame() const { return GetComponent<eng::Image>(); }

 private:
  void StartSong();
  /// "Score: " and the best win at the chosen difficulty and rate, with its grade and accuracy.
  void ShowBest();
  int savedScore_ = 0;
  int loadGeneration_ = 0;  // a late picture of an earlier set-up must not land
};

}  // namespace Core
