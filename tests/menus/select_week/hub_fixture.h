#pragma once
// The real Main scene, headless, on a fixed local date, for walking the song list the way a
// player taps it.
#include <string>
#include <vector>

#include "ads/advertisements.h"
#include "content/save/game_save.h"
#include "gameplay/session/game_manager.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/wall_clock.h"
#include "support/engine_fixture.h"
#include "support/quiet_ads.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test::hub {

/// An advert network the test drives: adverts show, and close or pay out when told to.
class HubAds : public eng::Component, public QuietAdsBase {
 public:
  bool rewardReady = true;
  std::vector<std::string> rewarded, interstitials;
  std::function<void(bool)> pendingReward;
  std::function<void()> pendingClose;

  bool IsRewardVideoAvailable() override { return rewardReady; }
  bool ShowRewardVideo(std::function<void(bool)> complete, const std::string& placement) override {
    rewarded.push_back(placement);
    pendingReward = std::move(complete);
    return true;
  }
  bool ShowInterstitial(std::function<void()> closed, const std::string& placement, bool) override {
    interstitials.push_back(placement);
    pendingClose = std::move(closed);
    return true;
  }
  std::string ToString() const override { return "HubAds"; }

  void EarnReward() {
    if (auto f = std::move(pendingReward)) f(true);
  }
  void CloseInterstitial() {
    if (auto f = std::move(pendingClose)) f();
  }
};

class HubTest : public EngineTest {
 protected:
  /// 2026-12-23 12:00 local, day 357 of the year.
  static wallclock::LocalDateTime Today();
  static constexpr int kToday = 357;

  HubTest();
  Core::GameSave& save() const { return *Core::GameManager::Instance()->Save(); }
  Core::GameManager* gm() const { return Core::GameManager::Instance(); }
  Core::UIManager* screens() const { return Core::UIManager::Instance(); }
  Core::UISelectWeek* hub() const;
  /// The object at `path` under the screens' canvas, e.g. "UISelectWeek/topBar/btnOption".
  eng::GameObject* At(const std::string& path) const;
  /// Card `i` of the song list ("UISelectWeek/listSongs/Content/SongItem<i>") and its parts.
  static std::string Card(int i, const std::string& part = "");
  Core::SongItem* CardItem(int i) const;
  /// Taps the object as a player would; fails the test when it cannot be tapped.
  void Tap(const std::string& path);
  bool Active(const std::string& path) const;
  std::string TextAt(const std::string& path) const;
  /// Resource path of the sprite shown by the Image at `path` ("" for none).
  std::string SpriteAt(const std::string& path) const;
  bool Shown(Core::UIIndex index) const { return screens()->IsShown(index); }
  std::vector<std::string> ShownNames() const { return screens()->ShownScreenNames(); }
  /// Adverts switched on with a network the test drives.
  HubAds& UseAds();
  /// The save file as it is on disk now.
  Core::GameSave SavedFile() const;
  static bool MenuMusicPlaying();
};

}  // namespace tugbeat::test::hub
