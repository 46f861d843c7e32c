// Where arrows arrive against the music (output delay and the player's offset), how far off
// each hit was, and what the battle screen shows for it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "gameplay/ui/play_settings.h"
#include "platform/engine/audio.h"
#include "platform/engine/prefs.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

constexpr float kTimedNote = 3.0f;

// An audio backend that only reports an output delay; positions stay with the headless clock.
class DelayBackend : public eng::AudioBackend {
 public:
  explicit DelayBackend(std::optional<double> delay) : delay_(delay) {}
  std::optional<double> OutputDelay() const override { return delay_; }

 private:
  std::optional<double> delay_;
};

// A sound device whose clock runs at its own rate against the frames, as the desktop mixer's
// does (SDL's dummy driver plays about 4% fast), with the output delay it reports.
class DriftingDevice : public eng::AudioBackend {
 public:
  DriftingDevice(double rate, double delay) : rate_(rate), delay_(delay) {
    hook_ = eng::Runtime::Current().AddPhaseHook(
        eng::FramePhase::Input, [this](const eng::FrameClock& clock) {
          for (auto& h : sources_)
            if (eng::AudioSource* s = h.get()) s->AdvanceBy(clock.unscaledDeltaTime * rate_);
        });
  }
  ~DriftingDevice() override {
    if (auto* rt = eng::Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
  }
  void OnPlay(eng::AudioSource& source) override { sources_.emplace_back(&source); }
  bool DrivesPositions() const override { return true; }
  std::optional<double> OutputDelay() const override { return delay_; }

 private:
  double rate_, delay_;
  int hook_ = 0;
  std::vector<eng::Handle<eng::AudioSource>> sources_;
};

class TimingTest : public BattleTest {
 protected:
  ~TimingTest() override { eng::SetAudioBackend(nullptr); }

  void Start(const std::vector<TestNote>& notes) {
    SetUpSong(0, 1, 0, Core::Difficult::Normal);
    SetNotes(notes);
    RunUntilPlaying();
  }
  // The music position at which the first player arrow's head passes its target's centre.
  float ArrivalSeen(int lane) {
    const float target = gm()->Spawner().Targets()[lane]->position().y;
    Core::Arrow* seen = nullptr;
    float before = 0;
    for (int i = 0; i < 60 * 8; ++i) {
      Frames(1);
      eng::Transform* parent = gm()->Scene().lsContainSpawnArrows[lane];
      if (!seen && parent->childCount() > 0)
        seen = parent->GetChild(0)->gameObject().GetComponent<Core::Arrow>();
      if (!seen) continue;
      const float y = seen->transform().position().y;
      if (y <= target) {  // down-scroll: falling; interpolate inside the frame
        const float step = static_cast<float>(runtime_->options().fixedStep);
        return Music() - step * (target - y) / (before - y);
      }
      before = y;
    }
    return -1;
  }
};

TEST_F(TimingTest, OutputDelayAndPlayerOffsetMoveTheArrival) {
  // 40 ms of output delay, -10 ms of the player's own: arrows reach their targets 30 ms after
  // the note, and a press then is a centred hit.
  DelayBackend backend(0.040);
  eng::SetAudioBackend(&backend);
  Core::PlaySettings::SetOffsetMs(-10);
  Start({{kTimedNote, 1}});
  EXPECT_NEAR(gm()->Spawner().DeltaTime(), gm()->Spawner().TimeMoveArrow() - 0.030f, 1e-5);
  const float seen = ArrivalSeen(1);
  // Spawning happens on frames; the arrival does not wait for one.
  EXPECT_NEAR(seen, kTimedNote + 0.030f, 0.002f);

  Start({{kTimedNote, 1}});
  RunUntilMusic(kTimedNote - 0.1f);  // the arrow is on its way and knows its arrival
  Core::Arrow* arrow =
      gm()->Scene().lsContainSpawnArrows[1]->GetChild(0)->gameObject().GetComponent<Core::Arrow>();
  const float arrival = arrow->arrivalTime();
  EXPECT_NEAR(arrival, seen, 0.002) << "hits are measured from where the head is seen";
  // A press on the frame nearest the arrival.
  const float halfFrame = static_cast<float>(runtime_->options().fixedStep) / 2;
  RunScript({{arrival - halfFrame, 1, true}, {arrival + 0.1f, 1, false}}, arrival + 0.5f);
  EXPECT_EQ(gm()->Score(), 100);
  ASSERT_EQ(gm()->score().Hits().size(), 1u);
  EXPECT_NEAR(gm()->score().Hits()[0].error, 0, halfFrame + 0.001f);
  EXPECT_STREQ(Core::UIGameplay::TimingMark(gm()->score().Hits()[0].error), "");
}

TEST_F(TimingTest, AutoplayHitsEveryNoteOnTimeWhateverTheMusicClock) {
  struct Case {
    const char* clock;
    double rate, delay;
  };
  const Case cases[] = {{"headless", 1, 0},
                        {"device with a delay", 1, 0.0116},
                        {"device 4% fast", 1.04, 0.0116},
                        {"device 3% slow", 0.97, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clock);
    std::optional<DriftingDevice> device;
    if (c.rate != 1 || c.delay != 0) eng::SetAudioBackend(&device.emplace(c.rate, c.delay));
    StartSong(0, 1, 0, Core::Difficult::Hard, true);
    const int notes = PlayerNotes();
    ASSERT_TRUE(RunUntilEnd());
    EXPECT_EQ(gm()->Miss(), 0);
    const auto& hits = gm()->score().Hits();
    ASSERT_GT(hits.size(), 50u);
    EXPECT_EQ(static_cast<int>(hits.size()), notes);
    double sum = 0;
    for (const auto& hit : hits) {
      sum += hit.error;
      ASSERT_STREQ(Core::UIGameplay::TimingMark(hit.error), "") << "at " << hit.songTime << " s";
    }
    // Each press falls on a frame, half a frame off at worst; over a song that averages out.
    EXPECT_LT(std::fabs(sum / hits.size()), 0.003);
    ASSERT_NE(gm()->Scene().uiGameplay.get(), nullptr);
    for (const auto& mark : gm()->Scene().uiGameplay->lsTxtTimings) EXPECT_EQ(mark->text, "");
    gm()->GotoHome();
    eng::SetAudioBackend(nullptr);
  }
}

TEST_F(TimingTest, UnknownOutputDelayKeepsTheOldLead) {
  DelayBackend backend(std::nullopt);
  eng::SetAudioBackend(&backend);
  EXPECT_DOUBLE_EQ(Core::PlaySettings::ArrivalDelay(), 0.1);
  eng::SetAudioBackend(nullptr);
  EXPECT_DOUBLE_EQ(Core::PlaySettings::ArrivalDelay(), 0.0) << "headless";
  Core::PlaySettings::SetOffsetMs(900);
  EXPECT_EQ(Core::PlaySettings::OffsetMs(), Core::PlaySettings::kMaxOffsetMs);
}

TEST_F(TimingTest, EarlyAndLateMarksFollowTheSignOfTheError) {
  struct Case {
    float offset;
    const char* mark;
  };
  for (const Case c : {Case{-0.06f, "EARLY"}, Case{+0.06f, "LATE"}, Case{0, ""}}) {
    SCOPED_TRACE(c.offset);
    Start({{kTimedNote, 2}});
    RunScript({{kTimedNote + c.offset, 2, true}, {kTimedNote + c.offset + 0.05f, 2, false}},
              kTimedNote + 0.5f);
    ASSERT_EQ(gm()->score().Hits().size(), 1u);
    const float error = gm()->score().Hits()[0].error;
    EXPECT_NEAR(error, c.offset, 1 / 60.0f);
    Core::UIGameplay* ui = gm()->Scene().uiGameplay.get();
    EXPECT_EQ(ui->lsTxtTimings[2]->text, c.mark);
    EXPECT_EQ(ui->hitErrorBar->VisibleTicks(), 1);
    const float x = ui->hitErrorBar->lsTicks[0]->transform().anchoredPosition.x;
    EXPECT_EQ(x < 0, error < 0) << "early ticks sit left of the centre line";
  }
  // The ticks fade away.
  Seconds(Core::HitErrorBar::kFadeTime + 0.1);
  EXPECT_EQ(gm()->Scene().uiGameplay->hitErrorBar->VisibleTicks(), 0);
}

// Presses land on frames (16.7 ms apart): only an error beyond a frame and a bit is marked.
TEST(TimingMarkTest, OnlyHitsOffByMoreThanAFrameAreMarked) {
  struct Case {
    float error;
    const char* mark;
  };
  for (const Case c : {Case{-0.030f, "EARLY"}, Case{-0.020f, ""}, Case{-1 / 60.0f, ""},
                       Case{1 / 60.0f, ""}, Case{0.020f, ""}, Case{0.030f, "LATE"}})
    EXPECT_STREQ(Core::UIGameplay::TimingMark(c.error), c.mark) << c.error;
}

TEST_F(TimingTest, OneHitTextAtATime) {
  // lanes 0 and 3 hit 0.1 s apart: only the second lane's text is up afterwards
  Start({{kTimedNote, 0}, {kTimedNote + 0.1f, 3}});
  RunScript({{kTimedNote, 0, true},
             {kTimedNote + 0.05f, 0, false},
             {kTimedNote + 0.1f, 3, true},
             {kTimedNote + 0.15f, 3, false}},
            kTimedNote + 0.2f);
  EXPECT_EQ(gm()->Score(), 200);
  const auto& texts = gm()->Scene().uiGameplay->lsGoTexts;
  EXPECT_FALSE(texts[0]->activeSelf());
  EXPECT_TRUE(texts[3]->activeSelf());
}

TEST_F(TimingTest, ComboShowsNoLeadingZeros) {
  Start({});
  Core::ComboCorrect* combo = gm()->Scene().comboCorrect.get();
  struct Case {
    int n, shown;
  };
  for (const Case c : {Case{7, 1}, Case{42, 2}, Case{305, 3}, Case{1000, 3}}) {
    combo->SetComboText(c.n);
    EXPECT_EQ(combo->ShownPlaces(), c.shown) << c.n;
    for (int place = 0; place < 3; ++place)
      EXPECT_EQ(combo->listCombo[place]->enabled(), place < c.shown) << c.n << " place " << place;
  }
}

TEST_F(TimingTest, HeldTailEndsAtItsTarget) {
  // x.........o   a 1 s hold, held through: the tail never reaches past the target
  Start({{kTimedNote, 1, 1000}});
  RunScript({{kTimedNote, 1, true}}, kTimedNote + 0.4f);
  Core::Arrow* arrow =
      gm()->Scene().lsContainSpawnArrows[1]->GetChild(0)->gameObject().GetComponent<Core::Arrow>();
  ASSERT_TRUE(arrow->isCorrectArrow());
  const float target = gm()->Spawner().Targets()[1]->position().y;
  EXPECT_LT(arrow->transform().position().y, target - 1) << "the head is well past (down-scroll)";
  EXPECT_NEAR(arrow->trail()->transform().position().y, target, 0.05f)
      << "the tail starts at the target";
  EXPECT_LT(arrow->trail()->size.y, arrow->TailLength());
}

TEST_F(TimingTest, UpScrollLaneButtonsStayClearOfTheScorePanel) {
  for (bool up : {true, false}) {
    SCOPED_TRACE(up);
    gm()->Save()->OptionUpsroll = up;
    Start({});
    Core::UIGameplay* ui = gm()->Scene().uiGameplay.get();
    if (up) {
      const eng::Rect panel = ui->transBot->transform().CanvasRect();
      for (auto& button : ui->lsGoLaneButtons)
        EXPECT_GE(button->transform().CanvasRect().y, panel.y + panel.height - 0.5f);
    } else {
      EXPECT_FLOAT_EQ(ui->lsGoLaneButtons[0]->transform().sizeDelta.y, ui->laneButtonDown.y);
    }
  }
}

TEST(SongTitleFit, ShrinksThenCutsToOneLine) {
  struct Case {
    std::string text;
    int size;
    std::string shown;
  };
  // 400 units wide at 0.6 of the size per glyph: 19 glyphs at 34, 27 at 24.
  const Case cases[] = {
      {"Song: Playtime", 34, "Song: Playtime"},
      {"Song: Brass Knuckle Polka", 26, "Song: Brass Knuckle Polka"},
      {"Song: A Very Long Song Name Indeed", 24, "Song: A Very Long Song N..."},
  };
  for (const Case& c : cases) {
    eng::Text text;
    text.text = c.text;
    Core::UIGameplay::FitOneLine(text, 400, 34, 24);
    EXPECT_EQ(text.fontSize, c.size) << c.text;
    EXPECT_EQ(text.text, c.shown);
  }
}

}  // namespace
}  // namespace tugbeat::test
