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
namespace Import {
struct ImportedSong;
}

class SongItem : public eng::Component {
 public:
  // Scene content.
  eng::Handle<eng::Image> imgIcon;
  eng::Handle<eng::Image> imgDifficult;
  std::vector<std::shared_ptr<const eng::Sprite>> lsSpriteDifficults;  // Easy, Normal, Hard
  eng::Handle<eng::Text> txtScore, txtNameSong, txtPrice;
  eng::Handle<eng::Text> txtDifficult;       // an imported chart's own name and meter
  eng::Handle<eng::Text> txtInfo;            // an imported song's artist and source
  eng::Handle<eng::GameObject> goInfo;       // an imported song's report button
  eng::Handle<eng::GameObject> goOffset;     // an imported song's offset buttons
  eng::Handle<eng::Text> txtRate;            // "1.00x", stepped by the rate arrows
  eng::Handle<eng::GameObject> goKeepPitch;  // the keep-pitch switch (hidden where it cannot)
  eng::Handle<eng::Text> txtKeepPitch;
  eng::Handle<eng::GameObject> goPlay;                       // shown for an unlocked song
  eng::Handle<eng::GameObject> goBought;                     // shown for a locked song
  std::shared_ptr<const eng::Sprite> loading;                // placeholder while the picture loads
  std::vector<std::shared_ptr<const eng::Sprite>> lsFrames;  // cycled by song index

  // Written by OnSetup.
  int indexMod = 0, indexWeek = 0, indexSong = 0;
  int indexDifficult = 0;
  /// The rate chosen on the card, in hundredths; its bests are the ones shown.
  int ratePercent = 100;
  bool keepPitch = false;
  int price = 0;
  eng::Handle<UISelectWeek> parent;

  /// Fills the card for one song and starts loading its picture.
  void OnSetup(UISelectWeek* parent, int indexMode, int indexWeek, int indexSong,
               const std::string& nameSong, const std::string& spritePath, int score, int price,
               bool isBought);
  /// Fills the card for a song of the songs folders: free, its charts (by notes a second) in
  /// place of the three difficulties, its banner when it has one.
  void OnSetupImported(UISelectWeek* parent, const Import::ImportedSong& song, int index);
  /// Whether the card shows an imported song.
  bool IsImported() const { return !importedFile.empty(); }
  /// The chart the picker shows (imported songs).
  const std::string& ChartKey() const;
  /// Drops the card's picture (and forgets a picture still loading).
  void ClearCache();
  /// Shows the play group in place of the purchase group.
  void ShowBuyItem();

  /// Steps the difficulty by `index` (the arrows pass -1 and +1), wrapping at both ends.
  void OnDifficultClick(int index);
  void OnPlayClick();
  /// Steps the rate by `steps` of 0.05x, within 0.5x to 2.0x; the best shown follows it.
  void OnRateClick(int steps);
  /// Keep the pitch at other rates (time-stretch) or let it follow (resample).
  void OnKeepPitchClick();
  /// Buys the song when the coins suffice; otherwise nothing happens.
  void OnBuyClick();
  /// Plays the locked song once after a rewarded advert; it stays locked.
  void OnAdsClick();
  /// Shows what the import made of this song's file.
  void OnInfoClick();
  /// Moves the imported song's own offset by `ms` (+ brings its notes later), kept beside
  /// the song.
  void OnOffsetClick(int ms);

  // Written by OnSetupImported.
  std::string importedFile;              // the song's file, as the library names it
  std::vector<std::string> chartKeys;    // by notes a second
  std::vector<std::string> chartLabels;  // "Hard 9" for each
  double offset = 0;                     // the song's own, seconds
  std::string source;                    // "Us - step file"

  /// The card's own background image.
  eng::Image* Frame() const { return GetComponent<eng::Image>(); }

 private:
  void StartSong();
  /// "Score: " and the best win at the chosen difficulty and rate, with its grade and accuracy.
  void ShowBest();
  void ShowDifficulty();
  void ShowInfo();
  void ShowRate();
  int savedScore_ = 0;
  int loadGeneration_ = 0;  // a late picture of an earlier set-up must not land
};

}  // namespace Core
