/*
 * Checks the on-screen notices: the short no-advert notice, the network overlay and the loading
 * overlay. The fixture installs the application start and loads a scene, then each test shows and
 * hides notices and steps frames to watch their visibility. The no-advert notice hides itself on
 * game time, while the other two stay until a caller hides them.
 */
#include "ads/notices.h"

#include <gtest/gtest.h>

#include <vector>

#include "ads/advertisements.h"
#include "framework/application_start.h"
#include "framework/game_messages.h"
#include "framework/game_utils.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace {

using Kestrune::AdsNotAvailable;
using Kestrune::GameMessages;
using Kestrune::InternetNotAvailable;
using Kestrune::LoadingAdsCanvas;
using Kestrune::Ads::Advertisements;

class NoticesTest : public tugbeat::test::EngineTest {
 protected:
  NoticesTest() {
    Kestrune::ApplicationStart::Install();
    eng::SceneManager::RegisterScene("Preload", [] {});
    eng::SceneManager::LoadScene("Preload");
    Frames(1);
  }
};

TEST_F(NoticesTest, RepeatedNoAdvertRequestsKeepOneNoticeUpUntilOneSecondAfterTheLast) {
  Advertisements::enableAdsSetting() = true;  // and no adapter: every request gets the notice
  auto* ads = Advertisements::Instance();
  ads->ShowRewardedVideo(nullptr, "play_song");
  Seconds(0.5);
  ads->ShowRewardedVideo(nullptr, "play_song");
  auto* notice = AdsNotAvailable::Instance();
  ASSERT_TRUE(notice->IsVisible());
  EXPECT_EQ(notice->gameObject().children().size(), 1u) << "one notice, reused";

  const double second = eng::Time::time();
  // The first request's second runs out about 0.5 s into this loop, so a timer that the second
  // request failed to restart would be caught here. The next step goes to about 1.05 s, just past
  // the end.
  while (eng::Time::time() - second < 0.95) {
    Frames(1);
    ASSERT_TRUE(notice->IsVisible()) << "hidden early, " << eng::Time::time() - second << " s";
  }
  Seconds(0.1);
  EXPECT_FALSE(notice->IsVisible());
}

TEST_F(NoticesTest, TheNoticeTimerRunsOnGameTime) {
  AdsNotAvailable::Instance()->Show();
  eng::Time::setTimeScale(0);  // a full-screen advert is up
  // Three seconds would be ample for the one-second notice if its timer ignored the time scale.
  Seconds(3);
  EXPECT_TRUE(AdsNotAvailable::Instance()->IsVisible());
  eng::Time::setTimeScale(1);
  Seconds(1.1);
  EXPECT_FALSE(AdsNotAvailable::Instance()->IsVisible());
}

TEST_F(NoticesTest, TheNetworkOverlayRaisesAMessageOnlyOnAChangeOfVisibility) {
  std::vector<bool> messages;
  // Only the address is used, as the key for the handler.
  int key = 0;
  Kestrune::GameUtils::AddHandler<GameMessages::InternetMessage>(
      &key, [&](GameMessages::InternetMessage& m) { messages.push_back(m.isConnected); });

  auto* overlay = InternetNotAvailable::Instance();
  overlay->HideLoading();  // before any show: nothing happens
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(overlay->obj) << "hiding does not create the overlay";

  // The network check samples once a second: lost for three samples, then back for two.
  for (int i = 0; i < 3; ++i) overlay->ShowLoading();
  EXPECT_TRUE(overlay->IsVisible());
  for (int i = 0; i < 2; ++i) overlay->HideLoading();
  EXPECT_FALSE(overlay->IsVisible());
  // Five calls give two messages, false for the loss and true for the return; repeated calls in
  // the same state add none.
  EXPECT_EQ(messages, (std::vector<bool>{false, true}));
}

TEST_F(NoticesTest, TheLoadingOverlayCoversTheScreenUntilHidden) {
  auto* loading = LoadingAdsCanvas::Instance();
  loading->HideLoading();
  EXPECT_FALSE(loading->obj);
  loading->ShowLoading();
  ASSERT_TRUE(loading->IsVisible());
  // Kept for the last check: the same pointer after a hide and a second show proves that the
  // overlay is reused, not rebuilt.
  eng::GameObject* overlay = loading->obj.get();
  ASSERT_NE(overlay->Find("imgDim"), nullptr) << "a blocking backdrop under the spinner";
  Seconds(5);
  EXPECT_TRUE(loading->IsVisible()) << "it stays until its caller hides it";
  loading->HideLoading();
  EXPECT_FALSE(loading->IsVisible());
  loading->ShowLoading();
  EXPECT_EQ(loading->obj.get(), overlay);
}

TEST_F(NoticesTest, ASceneTemplateReplacesTheBuiltInLook) {
  auto prefab = std::make_shared<eng::Prefab>();
  prefab->build = [](eng::GameObject* parent) { return eng::GameObject::Create("Custom", parent); };
  auto* notice = AdsNotAvailable::Instance();
  // Set before the first Show, because that is when the notice's object gets built.
  notice->overlayTemplate = prefab;
  notice->Show();
  ASSERT_TRUE(notice->obj);
  EXPECT_EQ(notice->obj->name(), "Custom");
}

TEST_F(NoticesTest, NoticesSurviveASceneChange) {
  AdsNotAvailable::Instance()->Show();
  eng::SceneManager::RegisterScene("Main", [] {});
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  // Existence is asserted before Instance is called, so a notice made on demand cannot stand in
  // for a lost one.
  ASSERT_TRUE(AdsNotAvailable::IsExist());
  EXPECT_TRUE(AdsNotAvailable::Instance()->IsVisible());
}

}  // namespace
