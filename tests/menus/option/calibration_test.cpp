// The timing options: the offset steps, the tap-along calibration (scripted taps against the
// beat it plays) and rebinding a lane's key from the popup.
#include "menus/option/calibration.h"

#include <cmath>

#include "gameplay/ui/play_settings.h"
#include "menus/option/ui_calibration.h"
#include "menus/option/ui_option.h"
#include "menus/results/menu_flow_fixture.h"
#include "platform/engine/audio.h"

namespace tugbeat::test {
namespace {

using Core::Calibration;
using Core::PlaySettings;
using Core::UIIndex;

TEST(CalibrationMath, MedianWithoutOutliersAndTheSpread) {
  struct Case {
    const char* what;
    std::vector<double> tapsMs;  // against the beat
    int offset, dropped;
  };
  const Case cases[] = {
      {"steady late", std::vector<double>(16, 25.0), 25, 0},
      {"early taps wrap to the beat after", std::vector<double>(16, -30.0), -30, 0},
      {"two wild taps dropped",
       {20, 22, 24, 26, 28, 30, 20, 22, 24, 26, 28, 30, 25, 25, 230, -200},
       25,
       2},
      {"the latest 16 taps count",
       [] {
         std::vector<double> taps(4, 200.0);
         taps.insert(taps.end(), 16, 25.0);
         return taps;
       }(),
       25, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Calibration cal;
    for (size_t i = 0; i < c.tapsMs.size(); ++i)
      cal.AddTap(10 * Calibration::kBeat + static_cast<double>(i) * Calibration::kBeat +
                     c.tapsMs[i] / 1000 + 0.040,
                 0.040);  // beats heard 40 ms after the clock
    EXPECT_TRUE(cal.Ready());
    const Calibration::Result r = cal.Compute();
    EXPECT_EQ(r.offsetMs, c.offset);
    EXPECT_EQ(r.dropped, c.dropped);
    EXPECT_LT(r.spreadMs, 4.0f);
  }
}

class CalibrationScreenTest : public MenuFlowTest {
 protected:
  Core::UICalibration* calibration() const {
    return screens()->FindUI<Core::UICalibration>(UIIndex::UICalibration);
  }
  void OpenCalibration() {
    CloseHotNotice();
    ASSERT_TRUE(Tap(UIIndex::UISelectWeek, "btnOption")) << lastWhy;
    ASSERT_TRUE(Tap(UIIndex::UIOption, "btnCalibrate")) << lastWhy;
    ASSERT_TRUE(IsShown(UIIndex::UICalibration));
    ASSERT_TRUE(calibration()->beatSource->isPlaying());
  }
  // Taps `count` beats, each `lateMs` after the beat is heard (headless: no output delay),
  // running frames of at most 1/60 s up to each tap's moment.
  void TapAlong(int count, double lateMs) {
    for (int taps = 0; taps < count; ++taps) {
      const double phase = std::fmod(calibration()->beatSource->timeExact(), Calibration::kBeat);
      double wait = std::fmod(lateMs / 1000 - phase + 2 * Calibration::kBeat, Calibration::kBeat);
      if (wait < 0.05) wait += Calibration::kBeat;
      while (wait > 1e-9) {
        const double step = std::min(wait, 1.0 / 60);
        runtime_->Step(step);
        wait -= step;
      }
      ASSERT_TRUE(eng::ui::Tap(On(UIIndex::UICalibration, "btnTap"), &lastWhy)) << lastWhy;
    }
  }
};

TEST_F(CalibrationScreenTest, TapsAt25MsLateBecomeTheOffset) {
  OpenCalibration();
  EXPECT_FALSE(calibration()->btnSave->interactable) << "not before 16 taps";
  TapAlong(18, 25);
  EXPECT_EQ(TextOf(UIIndex::UICalibration, "txtTaps"), "Taps 16 / 16") << "counts to its target";
  const Calibration::Result r = calibration()->calibration().Compute();
  EXPECT_NEAR(r.offsetMs, 25, 2);
  EXPECT_EQ(TextOf(UIIndex::UICalibration, "txtResult"), "Offset +25 ms, spread 0 ms");
  ASSERT_TRUE(Tap(UIIndex::UICalibration, "btnSave")) << lastWhy;
  EXPECT_EQ(PlaySettings::OffsetMs(), r.offsetMs);
  EXPECT_FALSE(IsShown(UIIndex::UICalibration));
  EXPECT_FALSE(calibration()->beatSource->isPlaying()) << "the beat stops with the screen";
  EXPECT_EQ(TextOf(UIIndex::UIOption, "txtOffset"), "Offset +25 ms");
}

TEST_F(CalibrationScreenTest, CancelKeepsTheOldOffset) {
  PlaySettings::SetOffsetMs(40);
  OpenCalibration();
  // Sixteen taps are enough for a result of about -20, so it is the cancel button, not a lack of
  // taps, that keeps 40.
  TapAlong(16, -20);
  ASSERT_TRUE(Tap(UIIndex::UICalibration, "btnCancel")) << lastWhy;
  EXPECT_EQ(PlaySettings::OffsetMs(), 40);
  EXPECT_FALSE(IsShown(UIIndex::UICalibration));
}

TEST_F(CalibrationScreenTest, OffsetStepsAndRebindingFromThePopup) {
  ASSERT_TRUE(Tap(UIIndex::UISelectWeek, "btnOption")) << lastWhy;
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnOffsetPlus")) << lastWhy;
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnOffsetPlus")) << lastWhy;
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnOffsetMinus")) << lastWhy;
  EXPECT_EQ(PlaySettings::OffsetMs(), Core::UIOption::kOffsetStepMs);
  EXPECT_EQ(TextOf(UIIndex::UIOption, "txtOffset"), "Offset +5 ms");
  // A calibrated offset off the 5 ms grid steps onto it, both ways, and so reaches 0 again.
  PlaySettings::SetOffsetMs(-83);
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnOffsetMinus")) << lastWhy;
  EXPECT_EQ(PlaySettings::OffsetMs(), -85);
  PlaySettings::SetOffsetMs(-83);
  for (int i = 0; i < 17; ++i) ASSERT_TRUE(Tap(UIIndex::UIOption, "btnOffsetPlus")) << lastWhy;
  EXPECT_EQ(PlaySettings::OffsetMs(), 0);
  PlaySettings::SetOffsetMs(Core::UIOption::kOffsetStepMs);

  auto press = [&](eng::KeyCode key) {
    runtime_->QueueKey(key, true);
    Frames(1);
    runtime_->QueueKey(key, false);
    Frames(1);
  };
  auto* option = screens()->FindUI<Core::UIOption>(UIIndex::UIOption);
  // Every keyboard key of a lane is on its button, the arrows as arrows.
  const std::vector<std::string> labels = {"A \u2190", "S \u2193 F", "W \u2191 J", "D \u2192 K"};
  for (int lane = 0; lane < 4; ++lane) EXPECT_EQ(option->lsTxtLaneKeys[lane]->text, labels[lane]);
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnLaneKey0")) << lastWhy;
  press(eng::KeyCode::J);
  EXPECT_EQ(TextOf(UIIndex::UIOption, "txtKeysMessage"), "J is taken by the up lane");
  EXPECT_EQ(PlaySettings::LaneKeys(0).front(), eng::KeyCode::A) << "refused: J is the up lane's";
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnLaneKey0")) << lastWhy;
  press(eng::KeyCode::Q);
  EXPECT_EQ(PlaySettings::LaneKeys(0).front(), eng::KeyCode::Q);
  EXPECT_EQ(TextOf(UIIndex::UIOption, "txtKeysMessage"), "Q set");
  EXPECT_EQ(option->lsTxtLaneKeys[0]->text, "Q \u2190");
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnResetKeys")) << lastWhy;
  EXPECT_EQ(PlaySettings::LaneKeys(0).front(), eng::KeyCode::A);

  // Escape while a lane waits gives up the wait and leaves the popup open; the next one closes
  // it as usual (the hot-song popup that came up over it meanwhile is out of the way).
  screens()->HideUI(UIIndex::UINotyNewSong);
  ASSERT_TRUE(Tap(UIIndex::UIOption, "btnLaneKey1")) << lastWhy;
  press(eng::KeyCode::Escape);
  Frames(2);
  EXPECT_TRUE(IsShown(UIIndex::UIOption));
  EXPECT_EQ(option->WaitingLane(), -1);
  EXPECT_EQ(TextOf(UIIndex::UIOption, "txtKeysMessage"), "No change");
  EXPECT_EQ(PlaySettings::LaneKeys(1).front(), eng::KeyCode::S);
  press(eng::KeyCode::Escape);
  Frames(30);
  EXPECT_FALSE(IsShown(UIIndex::UIOption));
}

}  // namespace
}  // namespace tugbeat::test
