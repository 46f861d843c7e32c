/*
 * Checks the easing functions on their own, then whole tweens as the engine steps them. The curve
 * tests call Evaluate directly and need no engine. The others create objects, start tweens on
 * them, advance with Frames and read the driven property, the handle's IsActive and the callback
 * records. Durations are chosen to be whole numbers of frames, so 0.5 s ends on frame 30 and a
 * check one frame earlier must still find the tween active. Tweens run in a shared pool that
 * ActiveCount, Kill and KillTarget act on, so a tween whose handle was dropped still counts.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;
namespace tw = eng::tween;

// ---- Easing curves: a few reference values per family, from the closed forms.

struct EaseCase {
  tw::Ease ease;
  float t;
  float expected;
};

TEST(TweenEase, MatchesTheStandardCurves) {
  // The InOut curves are sampled off centre, since they all give 0.5 at the middle. InOutQuad at
  // 0.25 is 2 * 0.25 * 0.25 = 0.125, and InExpo at 0.5 is 2 to the power -5 = 0.03125. OutBounce
  // has two samples because 0.5 and 0.9 fall in different arcs of its piecewise formula. Back and
  // elastic values may lie outside 0..1.
  const EaseCase cases[] = {
      {tw::Ease::Linear, 0.25f, 0.25f},
      {tw::Ease::InSine, 0.5f, 0.2928932f},
      {tw::Ease::OutSine, 0.5f, 0.7071068f},
      {tw::Ease::InOutSine, 0.25f, 0.1464466f},
      {tw::Ease::InQuad, 0.5f, 0.25f},
      {tw::Ease::OutQuad, 0.5f, 0.75f},
      {tw::Ease::InOutQuad, 0.25f, 0.125f},
      {tw::Ease::InOutQuad, 0.75f, 0.875f},
      {tw::Ease::InCubic, 0.5f, 0.125f},
      {tw::Ease::OutCubic, 0.5f, 0.875f},
      {tw::Ease::InOutCubic, 0.25f, 0.0625f},
      {tw::Ease::InQuart, 0.5f, 0.0625f},
      {tw::Ease::OutQuart, 0.5f, 0.9375f},
      {tw::Ease::InOutQuart, 0.25f, 0.03125f},
      {tw::Ease::InExpo, 0.5f, 0.03125f},
      {tw::Ease::OutExpo, 0.5f, 0.96875f},
      {tw::Ease::InOutExpo, 0.25f, 0.015625f},
      {tw::Ease::InOutExpo, 0.75f, 0.984375f},
      {tw::Ease::InBack, 0.5f, -0.0876975f},
      {tw::Ease::OutBack, 0.5f, 1.0876975f},
      {tw::Ease::InOutBack, 0.25f, -0.0996818f},
      {tw::Ease::InBounce, 0.5f, 0.234375f},
      {tw::Ease::OutBounce, 0.5f, 0.765625f},
      {tw::Ease::OutBounce, 0.9f, 0.988125f},
      {tw::Ease::InOutBounce, 0.25f, 0.1171875f},
      {tw::Ease::InElastic, 0.5f, -0.015625f},
      {tw::Ease::OutElastic, 0.5f, 1.015625f},
      {tw::Ease::InOutElastic, 0.25f, 0.0119694f},
      {tw::Ease::InOutElastic, 0.75f, 0.9880306f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(tw::Evaluate(c.ease, c.t), c.expected, 1e-5f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(TweenEase, EveryCurveRunsFromZeroToOneAndClampsItsInput) {
  // Walks the enum by integer value, so InOutElastic has to stay its last member; a curve added
  // behind it would not be reached.
  for (int i = 0; i <= static_cast<int>(tw::Ease::InOutElastic); ++i) {
    auto ease = static_cast<tw::Ease>(i);
    EXPECT_FLOAT_EQ(tw::Evaluate(ease, 0), 0) << i;
    EXPECT_FLOAT_EQ(tw::Evaluate(ease, 1), 1) << i;
    // Input is clamped before the curve is applied: -0.5 gives the value at 0, and 1.5 below gives
    // the value at 1.
    EXPECT_FLOAT_EQ(tw::Evaluate(ease, -0.5f), 0) << i;
    EXPECT_FLOAT_EQ(tw::Evaluate(ease, 1.5f), 1) << i;
  }
}

// ---- The runner, driven frame by frame (1/60 s each).

class TweenTest : public tugbeat::test::EngineTest {
 protected:
  Transform& NewTransform(const char* name = "t") { return GameObject::Create(name)->transform(); }
};

TEST_F(TweenTest, AdvancesEachFrameAndLandsExactlyOnTheEndValue) {
  Transform& t = NewTransform();
  auto move = tw::LocalMove(t, {10, 0, 0}, 0.5f).SetEase(tw::Ease::Linear);
  Frames(15);
  EXPECT_NEAR(t.localPosition.x, 5, 1e-4);
  Frames(14);
  EXPECT_TRUE(move.IsActive());
  EXPECT_LT(t.localPosition.x, 10);
  Frames(1);  // 30 frames = 0.5 s
  // Exact equality, unlike the midway check: the last step must write the end value itself and not
  // a sum with rounding error.
  EXPECT_EQ(t.localPosition, (Vec3{10, 0, 0}));
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, EachTransformMakerDrivesItsOwnProperty) {
  struct Case {
    const char* name;
    Vec3 startLocal;  // under a parent at (10, 0, 0)
    std::function<void(Transform&)> make;
    std::function<void(const Transform&)> check;
  };
  const Case cases[] = {
      {"Move is in world space",
       {},
       [](Transform& t) {
         tw::Move(t, {1, 2, 3}, 0.5f);
       },
       [](const Transform& t) {
         EXPECT_EQ(t.position(), (Vec3{1, 2, 3}));
         EXPECT_EQ(t.localPosition, (Vec3{-9, 2, 3}));
       }},
      {"MoveX keeps y",
       {-10, 7, 0},
       [](Transform& t) { tw::MoveX(t, 4, 0.5f); },
       [](const Transform& t) {
         // The local start of -10 under the parent at 10 is world x 0, so the tween runs from 0 to
         // 4 in world space and y stays 7.
         EXPECT_EQ(t.position(), (Vec3{4, 7, 0}));
       }},
      {"MoveY keeps x",
       {},
       [](Transform& t) { tw::MoveY(t, -1, 0.5f); },
       [](const Transform& t) {
         EXPECT_EQ(t.position(), (Vec3{10, -1, 0}));
       }},
      {"LocalMoveY",
       {2, 0, 0},
       [](Transform& t) { tw::LocalMoveY(t, 3, 0.5f); },
       [](const Transform& t) {
         EXPECT_EQ(t.localPosition, (Vec3{2, 3, 0}));
       }},
      {"AnchorPos",
       {},
       [](Transform& t) {
         tw::AnchorPos(t, {20, -30}, 0.5f);
       },
       [](const Transform& t) {
         EXPECT_EQ(t.anchoredPosition, (Vec2{20, -30}));
       }},
      {"Scale by vector",
       {},
       [](Transform& t) {
         tw::Scale(t, Vec3{2, 3, 1}, 0.5f);
       },
       [](const Transform& t) {
         EXPECT_EQ(t.localScale, (Vec3{2, 3, 1}));
       }},
      {"Scale uniformly",
       {},
       [](Transform& t) { tw::Scale(t, 0.0f, 0.5f); },
       [](const Transform& t) {
         EXPECT_EQ(t.localScale, (Vec3{0, 0, 0}));
       }},
      {"LocalRotate turns past 360 without wrapping",
       {},
       [](Transform& t) {
         // The start has to be set before the tween is made. From -30 to -3630 is ten full turns,
         // which would vanish if angles were wrapped to one turn.
         t.localEulerAngles = {0, 0, -30};
         tw::LocalRotate(t, {0, 0, -3630}, 0.5f).SetEase(tw::Ease::Linear);
       },
       [](const Transform& t) {
         EXPECT_EQ(t.localEulerAngles, (Vec3{0, 0, -3630}));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* parent = GameObject::Create("parent");
    // The offset makes world and local positions differ, so a maker that drove the wrong space
    // would miss its expected value.
    parent->transform().localPosition = {10, 0, 0};
    Transform& t = GameObject::Create("child", parent)->transform();
    t.localPosition = c.startLocal;
    c.make(t);
    Frames(30);
    c.check(t);
    Destroy(parent);
  }
}

TEST_F(TweenTest, FloatTweensCallTheSetterEachStepAndReadTheirStartWhenTheyStart) {
  std::vector<float> seen;
  tw::To([&](float v) { seen.push_back(v); }, 2, 4, 0.5f).SetEase(tw::Ease::Linear);
  float field = 3;
  // The getter form has no fixed start value. Its delay of 0.25 s takes 15 frames, during which
  // the setter must not run, and the motion takes the next 30.
  tw::To([&] { return field; }, [&](float v) { field = v; }, 9, 0.5f).SetDelay(0.25f);
  Frames(10);
  field = 6;  // changed during the delay: the tween starts from here
  Frames(25);
  // 35 frames have run, but the setter was called for the 30 steps of the tween and not
  // afterwards.
  ASSERT_EQ(seen.size(), 30u);
  // The first call comes after one step of 2/30, so the start value 2 itself is not passed to the
  // setter.
  EXPECT_NEAR(seen.front(), 2 + 2.0f / 30, 1e-4);
  EXPECT_FLOAT_EQ(seen.back(), 4);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // After 35 frames, 15 went to the delay and 20 to the motion. No ease was set, so the default
  // OutQuad applies: at 20/30 it gives 8/9, and 6 + 3 * 8/9 is about 8.67.
  EXPECT_NEAR(field, 6 + 3 * tw::Evaluate(tw::Ease::OutQuad, 20 / 30.0f), 1e-4);
  Frames(10);
  EXPECT_FLOAT_EQ(field, 9);
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensAndDelayedCallsButNotRealTimeOnes) {
  Transform& game = NewTransform("game");
  Transform& real = NewTransform("real");
  bool gameCall = false, realCall = false;
  Time::setTimeScale(0);
  auto gameTween = tw::LocalMoveY(game, 1, 0.5f);
  // SetUpdate(true) moves the tween to real time, which is what the last argument of DelayedCall
  // does for a call.
  tw::LocalMoveY(real, 1, 0.5f).SetUpdate(true);
  tw::DelayedCall(0.2f, [&] { gameCall = true; });
  tw::DelayedCall(
      0.2f, [&] { realCall = true; }, true);
  Frames(60);
  EXPECT_EQ(game.localPosition.y, 0);
  EXPECT_FALSE(gameCall);
  EXPECT_TRUE(gameTween.IsActive());
  EXPECT_EQ(real.localPosition.y, 1);
  EXPECT_TRUE(realCall);

  Time::setTimeScale(1);
  Frames(12);
  EXPECT_TRUE(gameCall);
  // 12 + 18 frames make the full 0.5 s, so the 60 paused frames added nothing to the tween's
  // progress.
  Frames(18);
  EXPECT_EQ(game.localPosition.y, 1);
}

TEST_F(TweenTest, DelayedCallRunsOnceWhenItsTimeIsUp) {
  int calls = 0;
  auto call = tw::DelayedCall(0.5f, [&] { ++calls; });
  Frames(29);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(call.IsActive());
  Frames(60);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, KillsByStringAndIntegerId) {
  Transform& a = NewTransform("a");
  Transform& b = NewTransform("b");
  Transform& c = NewTransform("c");
  Transform& d = NewTransform("d");
  bool aDone = false, cDone = false;
  // An id need not be unique: ta and tb share this one, and a single Kill ends both.
  auto ta = tw::LocalMoveY(a, 1, 1).SetId("effect correct 0").OnComplete([&] { aDone = true; });
  auto tb = tw::LocalMoveY(b, 1, 1).SetId("effect correct 0");
  tw::LocalMoveY(c, 1, 1).SetId(int64_t{7}).OnComplete([&] { cDone = true; });
  auto td = tw::LocalMoveY(d, 1, 1);
  Frames(10);
  float aAtKill = a.localPosition.y;

  EXPECT_EQ(tw::Kill("effect correct 0"), 2);
  EXPECT_EQ(tw::Kill("effect correct 1"), 0);
  // The second argument asks for completion, so c jumps to its end value at once. The int64_t
  // matches the type the id was set with.
  EXPECT_EQ(tw::Kill(int64_t{7}, true), 1);
  EXPECT_FALSE(ta.IsActive());
  EXPECT_FALSE(tb.IsActive());
  EXPECT_EQ(c.localPosition.y, 1);  // completed: end value and OnComplete
  EXPECT_TRUE(cDone);
  EXPECT_FALSE(aDone);  // killed: left where it was, no OnComplete
  // With the first 10 frames this passes the one second that d needs; d has no id, so the kills
  // above must have left it alone.
  Frames(60);
  EXPECT_EQ(a.localPosition.y, aAtKill);
  EXPECT_EQ(d.localPosition.y, 1);
  EXPECT_FALSE(td.IsActive());
}

TEST_F(TweenTest, KillTargetEndsOnlyTheTweensOfThatTarget) {
  auto* go = GameObject::Create("arrow");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  Transform& other = NewTransform("other");
  tw::LocalMoveY(go->transform(), 5, 1);
  tw::Scale(go->transform(), 2.0f, 1);
  auto fade = tw::Fade(*sprite, 0, 1);
  auto keep = tw::LocalMoveY(other, 5, 1);

  EXPECT_EQ(tw::KillTarget(go->transform()), 2);  // transform tweens target the object
  EXPECT_TRUE(fade.IsActive());                   // the sprite's own tween is separate
  EXPECT_TRUE(keep.IsActive());
  EXPECT_EQ(tw::KillTarget(sprite, true), 1);
  EXPECT_EQ(sprite->color.a, 0);
  // A null target matches nothing and returns 0, so the tween on other is the one still counted
  // below.
  EXPECT_EQ(tw::KillTarget(nullptr), 0);
  EXPECT_EQ(tw::ActiveCount(), 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
  auto* go = GameObject::Create("popup");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  int completions = 0, sets = 0;
  auto move = tw::LocalMoveY(go->transform(), 1, 0.5f).OnComplete([&] { ++completions; });
  auto value =
      tw::To([&](float) { ++sets; }, 0, 1, 0.5f, sprite).OnComplete([&] { ++completions; });
  auto completeLater = tw::Fade(*sprite, 0, 0.5f).OnComplete([&] { ++completions; });
  Frames(5);
  int setsBefore = sets;
  Destroy(go);
  completeLater.Kill(true);  // nothing to complete on: still no callback
  // Longer than the 0.5 s durations, so a tween that had survived the destroy would have reached
  // its setter or OnComplete by now.
  Frames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_EQ(tw::ActiveCount(), 0);
}

TEST_F(TweenTest, CompletesInCreationOrderAfterTheFinalValueAndChainsStartNextFrame) {
  Transform& t = NewTransform();
  std::vector<std::string> log;
  tw::Tween chained;
  tw::LocalMoveY(t, 1, 0.25f)
      .OnUpdate([&] {
        // True on the last step alone, which shows that the end value is written before OnUpdate,
        // and OnUpdate runs before OnComplete.
        if (t.localPosition.y == 1) log.push_back("a:update at end");
      })
      .OnComplete([&] {
        log.push_back("a:complete y=" + std::to_string(static_cast<int>(t.localPosition.y)));
        chained = tw::LocalMoveY(t, 2, 0.25f).OnComplete([&] { log.push_back("chain"); });
      });
  tw::DelayedCall(0.25f, [&] { log.push_back("b:call"); }).OnComplete([&] {
    log.push_back("b:complete");
  });
  // Both 0.25 s tweens end on frame 15. The log then shows that the first one's callbacks all run
  // before the second one's.
  Frames(15);
  EXPECT_EQ(
      log, (std::vector<std::string>{"a:update at end", "a:complete y=1", "b:call", "b:complete"}));
  EXPECT_EQ(t.localPosition.y, 1);  // the chained tween has not stepped yet
  // The chained tween takes its first step on frame 16, so 14 frames leave it one short of its 15.
  Frames(14);
  EXPECT_TRUE(chained.IsActive());
  Frames(1);
  EXPECT_EQ(log.back(), "chain");
  EXPECT_EQ(t.localPosition.y, 2);
}

TEST_F(TweenTest, AnEndedTweensHandleStaysDeadWhenItsSlotIsReused) {
  Transform& t = NewTransform();
  bool oldCallback = false;
  auto old = tw::DelayedCall(0, [] {});
  Frames(1);
  ASSERT_FALSE(old);
  auto fresh = tw::LocalMoveY(t, 5, 1);
  // Calls through the ended handle must do nothing. Had they reached fresh, the delay of 10 s
  // would keep it from arriving within 60 frames, or Kill(true) would end it at once.
  old.OnComplete([&] { oldCallback = true; }).SetDelay(10);
  old.Kill(true);
  EXPECT_NE(old.key(), fresh.key());
  EXPECT_TRUE(fresh.IsActive());
  Frames(60);
  EXPECT_EQ(t.localPosition.y, 5);
  EXPECT_FALSE(oldCallback);
  EXPECT_FALSE(tw::Tween().IsActive());
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
  struct Case {
    int loops;
    tw::LoopType type;
    int midFrames;  // 0.25 s per loop = 15 frames
    float midValue;
    int endFrames;
    float endValue;
  };
  // Frame 22 is 7 frames into the second loop. Restart is then at 7/15, while Yoyo is on its way
  // back at 1 - 7/15 = 8/15. Frame 37 is 7 frames into a third loop, which goes forward again. An
  // even Yoyo count therefore ends on the start value, an odd one on the end value.
  const Case cases[] = {
      {2, tw::LoopType::Restart, 22, 7 / 15.0f, 30, 1},
      {2, tw::LoopType::Yoyo, 22, 8 / 15.0f, 30, 0},
      {3, tw::LoopType::Yoyo, 37, 7 / 15.0f, 45, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loops);
    Transform& t = NewTransform();
    auto loop = tw::LocalMoveY(t, 1, 0.25f).SetEase(tw::Ease::Linear).SetLoops(c.loops, c.type);
    Frames(c.midFrames);
    EXPECT_NEAR(t.localPosition.y, c.midValue, 1e-4);
    Frames(c.endFrames - c.midFrames);
    EXPECT_FLOAT_EQ(t.localPosition.y, c.endValue);
    EXPECT_FALSE(loop.IsActive());
  }
  Transform& t = NewTransform();
  auto forever = tw::LocalMoveY(t, 1, 0.25f).SetLoops(-1);
  // 600 frames cover 40 loops of 15 frames.
  Frames(600);
  EXPECT_TRUE(forever.IsActive());
}

TEST_F(TweenTest, PunchShakesAroundTheStartAndSettlesBackOnIt) {
  struct Case {
    float elasticity;
    bool swingsBelow;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.elasticity);
    Transform& t = NewTransform();
    t.localPosition = {1, 2, 0};
    tw::PunchPosition(t, {0, 0.5f, 0}, 1, 10, c.elasticity).SetEase(tw::Ease::Linear);
    float highest = 2, lowest = 2;
    // Steps one frame at a time because the peaks lie between start and end, where a single check
    // at the end would miss them.
    for (int i = 0; i < 60; ++i) {
      Frames(1);
      highest = std::max(highest, t.localPosition.y);
      lowest = std::min(lowest, t.localPosition.y);
      EXPECT_EQ(t.localPosition.x, 1);
    }
    EXPECT_GT(highest, 2.4f);
    EXPECT_LE(highest, 2.5f + 1e-5f);
    // With elasticity 1 the swing passes below the start of 2 by more than 0.1; with 0 it does not
    // go that far.
    EXPECT_EQ(lowest < 2 - 0.1f, c.swingsBelow);
    EXPECT_EQ(t.localPosition, (Vec3{1, 2, 0}));
  }
  Transform& t = NewTransform();
  // A start other than the default scale shows that the punch returns to where it began and not to
  // 1.
  t.localScale = {0.9f, 0.9f, 0.9f};
  tw::PunchScale(t, {0.2f, 0.2f, 0}, 0.5f);
  Frames(10);
  EXPECT_NE(t.localScale, (Vec3{0.9f, 0.9f, 0.9f}));
  Frames(20);
  EXPECT_EQ(t.localScale, (Vec3{0.9f, 0.9f, 0.9f}));
}

TEST_F(TweenTest, FadesAndTintsSpritesAndGraphics) {
  auto* go = GameObject::Create("fx");
  auto* sprite = go->AddComponent<SpriteRenderer>();
  sprite->color = {0.5f, 0.25f, 1, 1};
  tw::Fade(*sprite, 0, 0.5f);
  auto* tinted = GameObject::Create("tinted")->AddComponent<SpriteRenderer>();
  tw::ColorTo(*tinted, Color{1, 0, 0, 0.5f}, 0.5f);
  auto* image = GameObject::Create("img")->AddComponent<Image>();
  image->fillAmount = 0;
  // The target of 1.5 and the overshoot of OutBack both push past the upper limit, so the final 1
  // comes from clamping.
  tw::FillAmount(*image, 1.5f, 0.5f).SetEase(tw::Ease::OutBack);
  tw::ColorTo(*image, Color{0, 1, 0, 1}, 0.5f);
  auto* text = GameObject::Create("txt")->AddComponent<Text>();
  tw::Fade(*text, 0.25f, 0.5f);
  Frames(15);
  EXPECT_GT(sprite->color.a, 0);
  EXPECT_LT(sprite->color.a, 1);
  Frames(15);
  EXPECT_EQ(sprite->color, (Color{0.5f, 0.25f, 1, 0}));  // only alpha moves
  EXPECT_EQ(tinted->color, (Color{1, 0, 0, 0.5f}));
  EXPECT_EQ(image->fillAmount, 1);  // kept within 0..1
  EXPECT_EQ(image->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(text->color.a, 0.25f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsTween) {
  tugbeat::test::LogCapture log;
  Transform& t = NewTransform();
  // It would last 60 frames, so being inactive after 30 is due to the throw and not to reaching
  // its end.
  auto bad = tw::To([](float) { throw std::runtime_error("boom"); }, 0, 1, 1);
  tw::LocalMoveY(t, 1, 0.5f);
  Frames(30);
  EXPECT_TRUE(log.Contains("boom"));
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(t.localPosition.y, 1);
  // An empty setter is refused when the tween is made: the handle comes back inactive and the
  // reason is logged.
  EXPECT_FALSE(tw::To(std::function<void(float)>{}, 0, 1, 1).IsActive());
  EXPECT_TRUE(log.Contains("needs a setter"));
}

}  // namespace
