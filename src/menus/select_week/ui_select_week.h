#pragma once
// The song-selection hub: the first menu of the game scene and the screen every result,
// pause and shop screen returns to. Lists one mode's songs as cards, the daily hot list, and
// the buttons to the other menus.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/save/game_save.h"
#include "menus/select_week/song_item.h"
#include "menus/select_week/song_list_scroll.h"
#include "platform/engine/animator.h"
#include "platform/engine/ui.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UISelectWeek : public BaseUI {
 public:
  static constexpr int NumberSongNewHot = 20;

  // Scene content.
  std::vector<eng::Handle<SongItem>> songItems;  // at least 20, and at least the largest mode
  eng::Handle<eng::Text> txtCoin;
  eng::Handle<eng::Image> imgVibrate;
  std::shared_ptr<const eng::Sprite> spriteVibrateOn, spriteVibrateOff;
  eng::Handle<eng::Animator> boyAnimator, girlAnimator;
  std::vector<eng::Handle<eng::GameObject>> lsImgSelectModes;  // one marker per mode tab
  eng::Handle<eng::GameObject> goSelectMode;                   // the marker shown now
  eng::Handle<eng::GameObject> goSelectHot;                    // the hot tab's marker
  eng::Handle<SongListScroll> listScroll;                      // the card column's pager
  eng::Handle<eng::GameObject> notifyReward;                   // daily-login badge
  eng::Handle<eng::GameObject> notifySpin;                     // lucky-draw badge
  eng::Handle<eng::GameObject> goSelectMySongs;                // the "My Songs" tab's marker
  eng::Handle<eng::GameObject> btnImportReport;                // shown on the "My Songs" tab
  eng::Handle<eng::GameObject> goImportReport;                 // the report popup
  eng::Handle<eng::Text> txtImportReport;
  eng::Handle<eng::Text> txtMySongsEmpty;  // where to copy songs, while there are none
  /// Makes one more card at the end of the column (the songs folders may hold more songs
  /// than the catalogue's largest mode).
  std::function<SongItem*()> addCard;

  /// Seconds until the free lucky-draw spin (negative once it is ready).
  double timerCountdown = 0;

  void OnInit() override;
  void OnSetUp(UIParam* param) override;
  void Start() override;
  void Update() override;

  // Buttons.
  void OnSelectMode(int index);
  void OnNewHotClick();
  /// The songs of the songs folders: one card per file that has a chart to play.
  void OnMySongsClick();
  /// The import report of every file of the songs folders, those that cannot be read too.
  void OnImportReportClick();
  void ShowImportReport(const std::string& text);
  void HideImportReport();
  /// Default close, then shown again at once (set up afresh).
  void OnCloseClick() override;
  void OnOptionClick();
  void OnRateClick();
  /// Shows the rating popup the first time only.
  void OnRatingClick();
  void OnSkinClick();
  void OnSelectWeekClick();
  void OnRewardLoginClick();
  void OnLuckyDrawClick();
  void OnVibrateClick();

  /// After a purchase: marks the song bought, writes the save now and refreshes the coins.
  void OnSaveSongData(int indexMode, int indexWeek, int indexSong);
  void UpdateTextCoin();
  /// Refreshes the coin text of the song list if it is shown (after a credit elsewhere).
  static void RefreshShownCoins();

  /// Replaces `save.NewHotListSongs` with 20 distinct songs drawn from modes 1 and above
  /// with the run's random source. The catalogue must hold at least 20 songs outside mode 0.
  static void BuildNewHotList(GameSave& save);
  /// Starts a song played once for an advert: hides this screen through the manager and sets
  /// the song up, at once, or 0.5 s later for mode 0 (a delayed call owned by `owner`).
  static void PlayOnce(int indexMode, int indexWeek, int indexSong, int indexDifficult,
                       eng::Component* owner);

 private:
  void SetupCard(SongItem& card, int mode, int week, int song);
  void ShowTabMarker(eng::GameObject* marker);
  void RefreshVibrateIcon();
  void LoadPreview(eng::Animator* animator, bool isBoy);
  void RefreshCountdown();
};

}  // namespace Core
