// The framework's dialogs in the running game: consent on the first run only, and the sound
// and vibration settings reached from the song list.
#include <gtest/gtest.h>

#include <filesystem>

#include "analytics/consent_dialog.h"
#include "app/driver.h"
#include "framework/settings_dialog.h"
#include "platform/engine/audio.h"
#include "platform/engine/input.h"
#include "platform/engine/prefs.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "platform/haptics.h"
#include "sdk/ad_mediation_standin.h"
#include "sdk/link_opener_standin.h"
#include "support/battle_fixture.h"
#include "support/startup_fixture.h"

namespace tugbeat::test {
namespace {

// The parameter is the player's answer: true taps Yes, false taps No.
class ConsentTest : public StartupTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Used for both runs of the test, so the second starts with the same switches and differs in
  // what the first one stored.
  void LaunchWithConsentFlow() {
    switches().tracking = switches().appOpenAds = switches().analytics = false;
    switches().consentFlow = true;
    Launch();
  }
  bool DialogUp() const {
    // A dialog that was never created and one that is hidden both count as not up.
    eng::GameObject* go = app::Driver::Resolve("ConsentDialog");
    return go && go->activeInHierarchy();
  }
};

TEST_P(ConsentTest, AskedOnTheFirstRunOnlyAndTheAnswerReachesTheAdvertSdk) {
  const bool accept = GetParam();
  LaunchWithConsentFlow();
  // Waits at most 300 frames, five seconds at 60 frames a second, and stops as soon as the dialog
  // is up.
  for (int i = 0; i < 60 * 5 && !DialogUp(); ++i) Frames(1);
  ASSERT_TRUE(DialogUp());
  EXPECT_EQ(eng::Time::timeScale(), 0.0f) << "the game clock stops while it is up";
  // Much longer than the RunUntilMain(5) allowed after the answer, so a startup that ignored the
  // dialog would have left Preload by now.
  Seconds(10);
  EXPECT_EQ(Scene(), "Preload") << "the game waits for the answer";
  EXPECT_EQ(admediation::Report().initCalls, 0) << "no advert SDK before the answer";

  // It says where the answer can be changed: the Options button to the privacy choices.
  std::string body;
  // The text is spread over children that share one name, so they are joined before the search.
  // The space keeps the last word of one from running into the first of the next.
  for (auto& child : app::Driver::Resolve("ConsentDialog/imgPanel")->children())
    if (child->name() == "txtBody") body += child->GetComponent<eng::Text>()->text + " ";
  EXPECT_NE(body.find("Options, SOUND & PRIVACY"), std::string::npos) << body;

  ASSERT_TRUE(Tap("ConsentDialog/imgPanel/btnPrivacyPolicy")) << lastWhy;
  EXPECT_TRUE(DialogUp()) << "the privacy page opens beside the dialog";
  ASSERT_EQ(links::LinkOpenerStandIn::Current().opened.size(), 1u);
  // The game's own page, from the packaged assets.
  const std::string page = links::LinkOpenerStandIn::Current().opened[0];
  // rfind with position 0 can match only at the very start, so this asks whether the address
  // begins with the file scheme.
  ASSERT_EQ(page.rfind("file://", 0), 0u) << page;
  EXPECT_TRUE(std::filesystem::exists(page.substr(7))) << page;
  EXPECT_NE(page.find("privacy-policy.html"), std::string::npos) << page;

  ASSERT_TRUE(Tap(accept ? "ConsentDialog/imgPanel/btnYes" : "ConsentDialog/imgPanel/btnNo"))
      << lastWhy;
  EXPECT_FALSE(DialogUp());
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  // The default of -1 sets a stored "no", which is 0, apart from a key that was never written.
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::ConsentDialog::kAcceptConsent, -1), accept ? 1 : 0);
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::ConsentDialog::kCanShowConsent, 0), 1);
  ASSERT_TRUE(RunUntilMain(5));
  // The count was 0 while the dialog was up, so the one call came after the answer.
  EXPECT_EQ(admediation::Report().initCalls, 1);
  // Compared as an optional, so a consent that was never passed on fails the declined case too,
  // instead of looking like false.
  EXPECT_EQ(admediation::Report().consent, std::optional<bool>(accept));

  // No dialog comes up in the second run, so the consent seen at the end must come from the answer
  // stored in the first.
  Restart();
  LaunchWithConsentFlow();
  ASSERT_TRUE(RunUntilMain());
  EXPECT_FALSE(app::Driver::Resolve("ConsentDialog")) << "answered once, never asked again";
  EXPECT_EQ(admediation::Report().consent, std::optional<bool>(accept));
}

// Names the two runs by their answer, so a failure reads as Accepted or Declined.
INSTANTIATE_TEST_SUITE_P(Answers, ConsentTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Accepted" : "Declined"; });

class SettingsDialogTest : public BattleTest {
 protected:
  bool Tap(const std::string& path) {
    eng::GameObject* go = app::Driver::Resolve(path);
    return go && eng::ui::Tap(go, &lastWhy);
  }
  // Asks about the whole chain of parents, so a picture inside a closed dialog counts as not shown
  // even if it is switched on itself.
  bool Shown(const std::string& path) {
    eng::GameObject* go = app::Driver::Resolve(path);
    return go && go->activeInHierarchy();
  }
  // Takes the player's route from the song list through the options screen, so it must be called
  // with the song list showing. The dialog has its own root beside the Canvas, hence the path
  // without that prefix.
  void OpenDialog() {
    ASSERT_TRUE(Tap("Canvas/UISelectWeek/topBar/btnOption")) << lastWhy;
    ASSERT_TRUE(Tap("Canvas/UIOption/btnSound")) << lastWhy;
    Frames(1);
    ASSERT_TRUE(Shown("SettingDialog"));
  }
  std::string lastWhy;
};

TEST_F(SettingsDialogTest, TheTitleSitsInsideTheHeaderBand) {
  OpenDialog();
  const eng::Rect panel = app::Driver::Resolve("SettingDialog/imgPanel")->transform().CanvasRect();
  const eng::Rect title =
      app::Driver::Resolve("SettingDialog/imgPanel/txtTitle")->transform().CanvasRect();
  // The band is the top 156 of the panel's 1000 units. In a panel 1000 high starting at y = 0, the
  // title's lower edge has to be at 844 or above.
  EXPECT_GE(title.y, panel.y + panel.height * (1 - 156.0f / 1000)) << "not cut by the band's edge";
  EXPECT_LE(title.y + title.height, panel.y + panel.height);
}

TEST_F(SettingsDialogTest, SoundMutesTheMixerAndStaysMutedAcrossShowsVibrationSwitchesTheHaptics) {
  OpenDialog();
  // With -1 as the default, a 1 here proves that the key was really written, not merely assumed to
  // be on.
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::SettingsDialog::kSoundOn, -1), 1)
      << "written on first show";
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::SettingsDialog::kVibrationOn, -1), 1);
  EXPECT_TRUE(Shown("SettingDialog/imgPanel/rowSound/toggle/imgOn"));
  EXPECT_EQ(eng::AudioListener::volume(), 1.0f);

  const std::string sound = "SettingDialog/imgPanel/rowSound/toggle";
  ASSERT_TRUE(Tap(sound)) << lastWhy;
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::SettingsDialog::kSoundOn, -1), 0);
  EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
  EXPECT_TRUE(Shown(sound + "/imgOff"));
  EXPECT_FALSE(Shown(sound + "/imgOn"));

  // The press and the release are queued together and need frames to be read. The frames also let
  // a key press that reached the options screen close it, which the check below would notice.
  runtime_->QueueKey(eng::KeyCode::Escape, true);
  runtime_->QueueKey(eng::KeyCode::Escape, false);
  Frames(3);
  EXPECT_FALSE(Shown("SettingDialog")) << "the back key closes the dialog";
  EXPECT_TRUE(Core::UIManager::Instance()->IsShown(Core::UIIndex::UIOption))
      << "and only the dialog";
  ASSERT_TRUE(Tap("Canvas/UIOption/btnSound")) << lastWhy;
  Frames(1);
  EXPECT_EQ(eng::AudioListener::volume(), 0.0f) << "still muted when shown again";
  // Guards against a toggle that comes back showing "on" while the sound is muted: the first tap
  // would then store "off" again and the volume would stay at 0.
  ASSERT_TRUE(Tap(sound)) << "the first tap after showing it again flips what is shown";
  EXPECT_EQ(eng::AudioListener::volume(), 1.0f);

  ASSERT_TRUE(Tap("SettingDialog/imgPanel/rowVibration/toggle")) << lastWhy;
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::SettingsDialog::kVibrationOn, -1), 0);
  EXPECT_FALSE(haptics::Enabled());

  // The consent answer can be changed from here.
  ASSERT_TRUE(Tap("SettingDialog/imgPanel/btnPrivacy")) << lastWhy;
  Frames(1);
  ASSERT_TRUE(Shown("ConsentDialog"));
  EXPECT_EQ(eng::Time::timeScale(), 0.0f);
  // Answering here stores the new choice, sets the clock going again and leaves the settings
  // dialog open underneath.
  ASSERT_TRUE(Tap("ConsentDialog/imgPanel/btnNo")) << lastWhy;
  EXPECT_EQ(eng::PlayerPrefs::GetInt(Kestrune::ConsentDialog::kAcceptConsent, -1), 0);
  EXPECT_EQ(eng::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown("SettingDialog"));
}

// The switches hold from the start of the next run, before anyone opens the dialog again.
TEST_F(SettingsDialogTest, AMutedGameStartsMutedAfterARestart) {
  OpenDialog();
  ASSERT_TRUE(Tap("SettingDialog/imgPanel/rowSound/toggle")) << lastWhy;
  ASSERT_TRUE(Tap("SettingDialog/imgPanel/rowVibration/toggle")) << lastWhy;
  Restart();
  // Checked before the scene loads, so the silence found afterwards must come from the stored
  // switch and not be left over from the first run.
  ASSERT_EQ(eng::AudioListener::volume(), 1.0f) << "a new run starts at full volume";
  // Loading the scene has to be enough to apply both switches; the dialog is not opened in this
  // run, as the last check confirms.
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  EXPECT_EQ(eng::AudioListener::volume(), 0.0f);
  EXPECT_FALSE(haptics::Enabled());
  EXPECT_FALSE(Shown("SettingDialog"));
}

}  // namespace
}  // namespace tugbeat::test
