#pragma once
// The real Main scene with helpers to reach the result screens as a player does: win or lose
// a song, tap buttons by name, and optionally put a scripted advert network behind the ads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/advertisements.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/battle_fixture.h"
#include "support/quiet_ads.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test {

namespace results {

/// An advert network that holds every advert until the test closes it or grants its reward,
/// and records the placements asked for.
class HeldAds : public eng::Component, public QuietAdsBase {
 public:
  std::vector<std::string> rewardPlacements, interstitialPlacements;
  std::function<void(bool)> pendingReward;
  std::function<void()> pendingClose;

  bool IsRewardVideoAvailable() override { return true; }
  bool ShowRewardVideo(std::function<void(bool)> complete, const std::string& placement) override {
    rewardPlacements.push_back(placement);
    pendingReward = std::move(complete);
    return true;
  }
  bool ShowInterstitial(std::function<void()> closed, const std::string& placement, bool) override {
    interstitialPlacements.push_back(placement);
    pendingClose = std::move(closed);
    return true;
  }
  std::string ToString() const override { return "HeldAds"; }

  /// The shown interstitial closes now.
  void CloseInterstitial() {
    if (auto f = std::move(pendingClose)) f();
  }
  /// The shown rewarded video reports its reward now.
  void EarnReward() {
    if (auto f = pendingReward) f(true);
  }
};

}  // namespace results

class MenuFlowTest : public BattleTest {
 protected:
  Core::UIManager* screens() const { return Core::UIManager::Instance(); }
  Core::GameSave& save() const { return *gm()->Save(); }

  /// The first object named `name` under `root`, depth first; with `shownOnly`, the first
  /// one active in the hierarchy (screens have layouts that share names).
  static eng::GameObject* Child(eng::GameObject* root, const std::string& name, bool shownOnly) {
    if (!root) return nullptr;
    for (int i = 0; i < root->transform().childCount(); ++i) {
      eng::GameObject* child = &root->transform().GetChild(i)->gameObject();
      if (child->name() == name && (!shownOnly || child->activeInHierarchy())) return child;
      if (eng::GameObject* found = Child(child, name, shownOnly)) return found;
    }
    return nullptr;
  }
  /// The named object of a screen panel, preferring one that is shown.
  eng::GameObject* On(Core::UIIndex screen, const std::string& name) const {
    Core::BaseUI* ui = screens()->FindUI(screen);
    if (!ui) return nullptr;
    eng::GameObject* shown = Child(&ui->gameObject(), name, true);
    return shown ? shown : Child(&ui->gameObject(), name, false);
  }
  /// Taps the named object of a screen, then runs a frame; false (reason in `lastWhy`) when
  /// it cannot be tapped.
  bool Tap(Core::UIIndex screen, const std::string& name) {
    lastWhy.clear();
    const bool ok = eng::ui::Tap(On(screen, name), &lastWhy);
    Frames(1);
    return ok;
  }
  std::string TextOf(Core::UIIndex screen, const std::string& name) const {
    eng::GameObject* go = On(screen, name);
    auto* text = go ? go->GetComponent<eng::Text>() : nullptr;
    return text ? text->text : "<none>";
  }
  bool Visible(Core::UIIndex screen, const std::string& name) const {
    eng::GameObject* go = On(screen, name);
    return go && go->activeInHierarchy();
  }

  std::string lastWhy;

  /// Closes the hot-song notice that the song list brings up half a second after it shows, as
  /// a player does before pressing what it covers.
  void CloseHotNotice() {
    for (int i = 0; i < 60 && !IsShown(Core::UIIndex::UINotyNewSong); ++i) Frames(1);
    if (IsShown(Core::UIIndex::UINotyNewSong)) {
      ASSERT_TRUE(Tap(Core::UIIndex::UINotyNewSong, "btnClose")) << lastWhy;
    }
  }

  /// Adverts switched on with a scripted network that holds every advert until told.
  results::HeldAds* InstallAds() {
    using namespace Kestrune::Ads;
    Advertisements::enableAdsSetting() = true;
    results::HeldAds* made = nullptr;
    Advertisements::mediationAdapterFactory() = [&made](eng::GameObject& go) {
      made = go.AddComponent<results::HeldAds>();
      return made;
    };
    Advertisements& ads = *Advertisements::Instance();
    ads.typeAdvertiser = SupportedAdvertisers::Mediation;
    ads.advertisers = {Advertiser(nullptr, SupportedAdvertisers::Mediation,
                                  {{SupportedPlatforms::Android, "app-key", "", "", ""}})};
    ads.Initialize();
    Advertisements::mediationAdapterFactory() = nullptr;
    EXPECT_NE(made, nullptr);
    return made;
  }

  /// An easy song won with autoplay, ended early by its timer with the bar on our side.
  void WinSong() {
    StartSong(0, 2, 0, Core::Difficult::Easy, true);
    // Until the autoplayed hits have pulled the bar to our side.
    for (int i = 0; i < 60 * 60 && gm()->HealthValue() >= 20; ++i) Frames(1);
    ASSERT_LT(gm()->HealthValue(), 20);
    gm()->SetTimerSong(0.05f);
    ASSERT_TRUE(RunUntilEnd());
    ASSERT_TRUE(IsShown(Core::UIIndex::UIWin));
  }
  /// A hard song lost by not pressing anything.
  void LoseSong() {
    StartSong(0, 1, 0, Core::Difficult::Hard);
    ASSERT_TRUE(RunUntilEnd());
    ASSERT_TRUE(IsShown(Core::UIIndex::UILose));
  }
};

}  // namespace tugbeat::test
