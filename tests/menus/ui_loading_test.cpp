/*
 * Drives the loading panel through the UI manager and reads back what the player would see: the
 * dots of the caption, the fill of the bar and the way out by the back button. Every test begins
 * its check by calling Show, then moves the clock with Seconds and Frames before looking at the
 * panel again. The fixture's constructor initialises the manager, so the panels can be shown as
 * soon as a test body runs.
 */
#include <gtest/gtest.h>

#include "gameplay/ui/screens_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

class UILoadingTest : public ScreensTest {
 protected:
  UILoadingTest() { manager->Init(); }
  void Show() { manager->ShowUI(UIIndex::UILoading); }
};

TEST_F(UILoadingTest, ShowingResetsFillsTheBarAndCyclesTheCaption) {
  // Both values are set to the opposite of what showing must leave behind, so the checks below
  // can't pass on defaults.
  sound->isCancelLoading = true;
  loading->goBtnBack->SetActive(true);
  Show();
  EXPECT_FALSE(loading->goBtnBack->activeSelf());
  EXPECT_FALSE(sound->isCancelLoading);
  EXPECT_TRUE(Playing(Core::SoundIndex::SoundMenu));
  EXPECT_EQ(loading->loadingSlider->value(), 0);
  EXPECT_EQ(loading->Caption(), "Loading.");

  // One step per second: one, two, three dots, then back to one.
  std::vector<std::string> captions;
  for (int s = 0; s < 4; ++s) {
    // The extra frame lets a step run that falls due exactly as the second ends.
    Seconds(1.0);
    Frames(1);
    captions.push_back(loading->Caption());
  }
  EXPECT_EQ(captions,
            (std::vector<std::string>{"Loading..", "Loading...", "Loading.", "Loading.."}));
  EXPECT_FLOAT_EQ(loading->FillAmount(), 1);
}

TEST_F(UILoadingTest, ShowingTwiceRestartsCaptionAndBar) {
  Show();
  // The second Show comes half a step into the first routine. Were that routine still alive, it
  // would add a dot 0.5 s later and the new one another at 1 s, giving three dots where two are
  // expected.
  Seconds(1.5);
  EXPECT_EQ(loading->Caption(), "Loading..");
  EXPECT_GT(loading->FillAmount(), 0.5f);
  Show();
  EXPECT_EQ(loading->Caption(), "Loading.");
  EXPECT_EQ(loading->FillAmount(), 0);
  Seconds(1.0);
  Frames(1);
  EXPECT_EQ(loading->Caption(), "Loading..");  // one routine, not two adding dots
}

TEST_F(UILoadingTest, ProgressReportsPullTheBarWhileTheShowingFillRuns) {
  // The fill started by Show should still be running when the reports arrive. The last wait
  // outlasts it, so the bar ends at 1 although the last report was 0.8.
  loading->timerLoading = 3;
  Show();
  Frames(1);
  loading->ShowTextDownload(0.3f);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(loading->percent, 0.3f);
  EXPECT_NEAR(loading->FillAmount(), 0.3f, 0.05f);
  loading->ShowTextDownload(0.8f);
  Seconds(0.2);
  EXPECT_NEAR(loading->FillAmount(), 0.8f, 0.05f);
  Seconds(3);
  EXPECT_FLOAT_EQ(loading->FillAmount(), 1);
}

TEST_F(UILoadingTest, BackButtonCancelsTheLoadAndReturnsToSelection) {
  Show();
  // Showing hides this button, so it is switched on after Show; the other order would leave
  // nothing to tap.
  loading->goBtnBack->SetActive(true);
  std::string why;
  ASSERT_TRUE(eng::ui::Tap(loading->goBtnBack.get(), &why)) << why;
  EXPECT_TRUE(sound->isCancelLoading);
  EXPECT_EQ(session.leaves, 1) << "the battle is left through the session's one way back";
  EXPECT_FALSE(loading->gameObject().activeSelf());
  EXPECT_EQ(manager->ShownScreens(), std::vector<UIIndex>{UIIndex::UISelectWeek});
  EXPECT_TRUE(Playing(Core::SoundIndex::Click));
}

}  // namespace
}  // namespace tugbeat::test
