/*
 * Steps the engine frame by frame and reads back what the animation components produced. The pose
 * tests set the "Index" parameter, run some frames and compare the name of the sprite that ends up
 * on the renderer. The property clip tests record each value handed to the clip's apply callback.
 * Expected numbers rest on 60 steps per second and on a clip showing its first frame in the step
 * that enters it, so time starts to count with the following step.
 */
#include "platform/engine/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/render.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;
using namespace tugbeat::test;

std::shared_ptr<const Sprite> Frame(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// Frames are named after the clip and their place in it, so "left" with 2 frames gives "left_0"
// and "left_1". One sprite name thus tells both which clip plays and how far it is.
std::shared_ptr<AnimationClip> Clip(const std::string& name, int frames, float fps, bool loop) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  clip->fps = fps;
  clip->loop = loop;
  for (int i = 0; i < frames; ++i) clip->frames.push_back(Frame(name + "_" + std::to_string(i)));
  return clip;
}

/// Poses as the characters use them: 0 idle (looping), 1 sing left (one-shot), 5 miss left.
std::shared_ptr<AnimatorController> Poses() {
  auto c = std::make_shared<AnimatorController>();
  c->clips = {Clip("idle", 3, 12, true), Clip("left", 2, 12, false),
              Clip("missLeft", 2, 12, false)};
  // The state numbers leave a gap from 2 to 4, which lets an index of 3 stand for a pose the
  // controller lacks.
  c->states = {{0, "idle"}, {1, "left"}, {5, "missLeft"}};
  return c;
}

class AnimatorTest : public EngineTest {
 protected:
  AnimatorTest() {
    auto* go = GameObject::Create("Boy");
    renderer_ = go->AddComponent<SpriteRenderer>();
    animator_ = go->AddComponent<Animator>();
    animator_->runtimeAnimatorController = Poses();
  }
  // A renderer without a sprite reads as "(none)", so a failed check prints a name instead of
  // dereferencing null.
  std::string Shown() const { return renderer_->sprite ? renderer_->sprite->name : "(none)"; }
  SpriteRenderer* renderer_;
  Animator* animator_;
};

TEST_F(AnimatorTest, IndexPicksTheStateByRoundedValueAndFallsBackToIdle) {
  // 1.4 and 0.6 both round to 1, 4.6 rounds to 5 and -0.4 to 0. 3 and 99 match no state and end at
  // idle.
  struct Case {
    float index;
    const char* clip;
  } cases[] = {{0, "idle"},        {1, "left"}, {1.4f, "left"},  {0.6f, "left"}, {5, "missLeft"},
               {4.6f, "missLeft"}, {3, "idle"}, {-0.4f, "idle"}, {99, "idle"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    animator_->SetFloat("Index", c.index);
    Frames(1);
    EXPECT_EQ(animator_->CurrentClipName(), c.clip);
  }
}

TEST_F(AnimatorTest, AdvancesAtTheClipRateOnGameTimeAndLoops) {
  // 12 frames per second at 60 steps per second: a new frame every 5 steps.
  std::vector<std::string> seen;
  for (int i = 0; i < 16; ++i) {
    Frames(1);
    seen.push_back(Shown());
  }
  std::vector<std::string> expect;
  // Integer division gives the clip frame: steps 0 to 4 give 0, step 5 gives 1, and step 15 gives
  // 3 % 3 = 0, the wrap.
  for (int i = 0; i < 16; ++i) expect.push_back("idle_" + std::to_string((i / 5) % 3));
  EXPECT_EQ(seen, expect);

  Time::setTimeScale(0);
  // At normal speed ten steps would move the clip on by two frames.
  Frames(10);
  EXPECT_EQ(Shown(), "idle_0");  // step 16 was the first of the wrapped loop
  Time::setTimeScale(1);
  // The clip stands at the very start of idle_0, so 4 steps at 30 frames per second add exactly
  // two frames and reach idle_2.
  animator_->speed = 2.5f;  // now 30 frames per second: one per 2 steps
  Frames(4);
  EXPECT_EQ(Shown(), "idle_2");
}

TEST_F(AnimatorTest, OneShotClipHoldsItsLastFrame) {
  animator_->SetFloat("Index", 1);
  Frames(1);
  EXPECT_EQ(Shown(), "left_0");
  // A second is worth 12 clip frames, far more than the two this clip has, so a looping clip would
  // have wrapped many times.
  Frames(60);
  EXPECT_EQ(Shown(), "left_1");
  EXPECT_EQ(animator_->CurrentFrame(), 1);
}

TEST_F(AnimatorTest, EnteringAnotherStateRestartsButTheSameStateDoesNot) {
  animator_->SetFloat("Index", 1);
  // The first step shows left_0; the five after it add 5/60 s, one frame at 12 per second.
  Frames(6);
  EXPECT_EQ(Shown(), "left_1");
  animator_->SetFloat("Index", 1.2f);  // still state 1
  Frames(1);
  // A restart would show left_0 here, so left_1 proves that the state is compared after rounding,
  // not by the raw float.
  EXPECT_EQ(Shown(), "left_1");
  animator_->SetFloat("Index", 5);
  Frames(1);
  EXPECT_EQ(Shown(), "missLeft_0");
  animator_->SetFloat("Index", 0);
  Frames(1);
  EXPECT_EQ(Shown(), "idle_0");
}

/// Sets the pose from its own Update, which runs after the animator's object was set up.
struct LateSinger : Component {
  Animator* animator = nullptr;
  int atFrame = 0;
  void Update() override {
    // Acts in one single frame, so the pose can't have been picked up from an earlier one.
    if (Time::frameCount() == atFrame) animator->SetFloat("Index", 1);
  }
};

Routine SingFromARoutine(Animator* animator) {
  co_await NextFrame{};
  animator->SetFloat("Index", 5);
}

// Covers two places that set the pose in mid-frame: a component's Update and a resumed routine. It
// holds only while the animator picks its sprite after both of them, otherwise the old pose would
// stay up for one more frame.
TEST_F(AnimatorTest, PoseSetAnywhereInAFrameShowsInThatFrame) {
  auto* singer = GameObject::Create("Judge")->AddComponent<LateSinger>();
  singer->animator = animator_;
  singer->atFrame = 2;
  Frames(2);
  EXPECT_EQ(Shown(), "left_0");
  // The routine waits for the next frame before it sets the index, so the change happens inside
  // the frame stepped below.
  Routines::Start(SingFromARoutine(animator_));
  Frames(1);
  EXPECT_EQ(Shown(), "missLeft_0");
}

TEST_F(AnimatorTest, SwappingTheControllerRestartsAndOverridesReplaceClipsByName) {
  // Six counted steps at 12 frames per second make 1.2 clip frames, so the swap happens away from
  // frame 0 and a restart is visible.
  Frames(7);
  EXPECT_EQ(Shown(), "idle_1");
  auto skin = std::make_shared<AnimatorOverrideController>(Poses());
  skin->Override("idle", Clip("skinIdle", 2, 12, true));
  animator_->runtimeAnimatorController = skin;
  Frames(1);
  EXPECT_EQ(Shown(), "skinIdle_0");
  animator_->SetFloat("Index", 1);  // not overridden: the base clip plays
  Frames(1);
  EXPECT_EQ(Shown(), "left_0");
  // The override is looked up by the base clip's name, although the clip returned has frames of
  // its own.
  EXPECT_EQ(skin->ClipNamed("idle")->frames[0]->name, "skinIdle_0");
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesTheSpriteAndRestartsWhenEnabledAgain) {
  Frames(7);
  ASSERT_EQ(Shown(), "idle_1");
  animator_->setEnabled(false);
  // Were it still running, the clip would go from 1.2 to 5.2 frames and show idle_2.
  Frames(20);
  EXPECT_EQ(Shown(), "idle_1");
  animator_->SetFloat("Index", 5);  // remembered while disabled
  animator_->setEnabled(true);
  Frames(1);
  EXPECT_EQ(Shown(), "missLeft_0");
}

TEST_F(AnimatorTest, ClearingTheControllerLeavesTheLastSpriteAndLetsItGo) {
  Frames(1);
  // A weak pointer doesn't keep the controller alive, so it expires only when the animator has
  // dropped each reference it held, not just the public field.
  std::weak_ptr<const AnimatorController> weak = animator_->runtimeAnimatorController;
  animator_->runtimeAnimatorController.reset();
  Frames(1);
  EXPECT_EQ(Shown(), "idle_0");
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(animator_->CurrentClipName(), "");
}

TEST_F(AnimatorTest, DrivesAnImageWhenThereIsNoSpriteRenderer) {
  auto* icon = GameObject::Create("Icon");
  auto* image = icon->AddComponent<Image>();
  auto* animator = icon->AddComponent<Animator>();
  animator->runtimeAnimatorController = Poses();
  Frames(6);
  ASSERT_TRUE(image->sprite);
  EXPECT_EQ(image->sprite->name, "idle_1");
}

class AnimationTest : public EngineTest {
 protected:
  AnimationTest() {
    panel_ = GameObject::Create("Panel");
    animation_ = panel_->AddComponent<Animation>();
  }
  // Builds a quarter-second clip that writes down every t it is applied with. The flag selects
  // whether it runs on real time or on scaled game time.
  std::shared_ptr<PropertyClip> Pop(bool realTime) {
    auto clip = std::make_shared<PropertyClip>();
    clip->name = "show";
    clip->length = 0.25f;
    clip->realTime = realTime;
    clip->apply = [this](GameObject& go, float t) {
      EXPECT_EQ(&go, panel_);
      applied_.push_back(t);
    };
    return clip;
  }
  GameObject* panel_;
  Animation* animation_;
  std::vector<float> applied_;
};

TEST_F(AnimationTest, PlaysFromStartToEndOnRealTimeEvenWhenTheGameIsPaused) {
  animation_->AddClip(Pop(true), "show");
  Time::setTimeScale(0);
  ASSERT_TRUE(animation_->Play("show"));
  // Play applies the start value at once, before any frame is stepped.
  EXPECT_EQ(applied_, std::vector<float>{0});
  Frames(15);  // exactly the clip's length
  // One value from Play and one from each of the 15 frames.
  ASSERT_EQ(applied_.size(), 16u);
  // t is the share of the clip that has passed, not seconds: 1/60 s out of 0.25 s is 1/15.
  EXPECT_NEAR(applied_[1], 1 / 15.0f, 1e-5);
  EXPECT_FLOAT_EQ(applied_.back(), 1);
  EXPECT_FALSE(animation_->isPlaying());
  // A finished clip is no longer applied, so later changes to the object aren't overwritten.
  Frames(3);
  EXPECT_EQ(applied_.size(), 16u);
}

TEST_F(AnimationTest, GameTimeClipWaitsWhileTheTimeScaleIsZero) {
  animation_->AddClip(Pop(false), "show");
  Time::setTimeScale(0);
  animation_->Play("show");
  // Twice the clip's length in real time, yet the last value applied is still the start.
  Frames(30);
  EXPECT_TRUE(animation_->isPlaying());
  EXPECT_FLOAT_EQ(applied_.back(), 0);
  Time::setTimeScale(1);
  Frames(15);
  EXPECT_FALSE(animation_->isPlaying());
  EXPECT_FLOAT_EQ(applied_.back(), 1);
}

TEST_F(AnimationTest, UnknownClipDoesNotPlayAndStopFreezes) {
  EXPECT_FALSE(animation_->Play("hide"));
  EXPECT_FALSE(animation_->HasClip("hide"));
  animation_->AddClip(Pop(true), "show");
  animation_->Play("show");
  Frames(3);
  animation_->Stop();
  Frames(10);
  // One value from Play and three from the frames. Stop adds none, so the object stays at 3/15 of
  // the clip instead of jumping to its end.
  EXPECT_EQ(applied_.size(), 4u);
  EXPECT_FALSE(animation_->isPlaying());
}

}  // namespace
