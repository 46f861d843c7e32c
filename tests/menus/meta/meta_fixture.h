#pragma once
// The real Main scene, headless, on a fixed local date, for walking the meta-game screens
// (skins, lucky draw, reward, daily login) the way a player taps them.
#include <string>
#include <vector>

#include "ads/advertisements.h"
#include "content/save/game_save.h"
#include "platform/wall_clock.h"
#include "support/engine_fixture.h"
#include "support/quiet_ads.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test {

/// A scripted advert network: records each request's placement and grants the reward (or
/// not, like an advert closed early).
struct MetaAdsNetwork : QuietAdsBase {
  std::vector<std::string> rewarded, interstitials;
  bool grantReward = true;

  bool IsRewardVideoAvailable() override { return true; }
  bool ShowRewardVideo(std::function<void(bool)> complete, const std::string& placement) override {
    rewarded.push_back(placement);
    if (grantReward && complete) complete(true);
    return true;
  }
  bool ShowInterstitial(std::function<void()> closed, const std::string& placement, bool) override {
    interstitials.push_back(placement);
    if (closed) closed();
    return true;
  }
  std::string ToString() const override { return "MetaAdsNetwork"; }
};

class MetaTest : public EngineTest {
 protected:
  /// 2026-03-10 12:00 local, day 69 of the year.
  static wallclock::LocalDateTime Today();

  MetaTest();
  /// One more frame lets the song list's picture loads finish (a load still pending at
  /// shutdown is reported as a leak), then the runtime goes first: the advert facade may
  /// still point at the scripted network.
  ~MetaTest() override {
    Frames(1);
    runtime_.reset();
  }
  Core::GameSave& save() const;
  Core::UIManager* screens() const;
  /// The object at `path` under the screens' canvas, e.g. "UISkin/btnAds".
  eng::GameObject* At(const std::string& path) const;
  template <class T>
  T* ComponentAt(const std::string& path) const {
    eng::GameObject* go = At(path);
    return go ? go->GetComponent<T>() : nullptr;
  }
  /// Taps the object as a player would; fails the test when it cannot be tapped.
  void Tap(const std::string& path);
  /// True when the object can be tapped now (shown, interactable, something to press).
  bool CanTap(const std::string& path) const;
  std::string TextAt(const std::string& path) const;
  /// Resource path of the sprite shown by the Image at `path` ("" for none).
  std::string SpriteAt(const std::string& path) const;
  /// Opens a screen the way the song list's buttons do.
  void Open(Core::UIIndex index);
  bool Shown(Core::UIIndex index) const;
  /// Moves the local wall clock to `moment` (the engine's real time keeps running).
  void SetNow(const wallclock::LocalDateTime& moment);
  /// Adverts switched on with a scripted network behind the facade.
  MetaAdsNetwork& UseScriptedAds();
  /// The save file as it is on disk now.
  Core::GameSave SavedFile() const;
  /// Effect channels playing now (each click is one).
  static int PlayingEffects();

  MetaAdsNetwork ads_;
};

}  // namespace tugbeat::test
