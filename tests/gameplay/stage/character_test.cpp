/*
 * Drives the stage's characters and scripted stage objects on bare game objects, without a battle
 * scene. A recording session stands behind the battle link, so a test can run a few frames and
 * then read what the components registered, or call a stored action itself. Time is the other
 * input: poses, character cycles and late reveals are checked just before and just after their
 * limits, some with the time scale at zero to tell real time from game time.
 */
#include <gtest/gtest.h>

#include "gameplay/stage/stage_controllers.h"
#include "gameplay/ui/screens_fixture.h"
#include "platform/engine/time.h"

namespace tugbeat::test {
namespace {

using Core::CharacterDataBinding;

// Keeps what the stage components hand to the session. The character pointers are borrowed from
// their game objects, and a second action under the same key replaces the first.
struct StageSession : FakeSession {
  std::vector<std::pair<Core::CharacterType, CharacterDataBinding*>> slots;
  std::map<std::string, std::function<void()>> actions;
  std::vector<float> eventTimes;
  void SetCharacter(Core::CharacterType t, CharacterDataBinding* b) override {
    slots.emplace_back(t, b);
  }
  void AddToAction(const std::string& key, std::function<void()> fn) override {
    actions[key] = std::move(fn);
  }
  // The callback is dropped, so an event registered here never fires by itself; only its time can
  // be checked.
  void AddEventTime(float t, std::function<void()>) override { eventTimes.push_back(t); }
};

class StageTest : public EngineTest {
 protected:
  StageTest() { Core::BattleLink::Set(&session); }
  // The link is cleared in the destructor's body, which runs before the session member is
  // destroyed, so it does not outlive the object it points to.
  ~StageTest() override { Core::BattleLink::Set(nullptr); }

  // Builds a character with the renderer and animator that posing needs; the Prop test below
  // leaves them out to show the difference.
  CharacterDataBinding* Character(const std::string& name, bool isBoy = false) {
    eng::GameObject* go = eng::GameObject::Create(name);
    go->AddComponent<eng::SpriteRenderer>();
    go->AddComponent<eng::Animator>();
    auto* c = go->AddComponent<CharacterDataBinding>();
    c->isBoy = isBoy;
    return c;
  }
  StageSession session;
};

// Index 0 is the rest pose, 1 to 4 are singing and 5 to 8 are misses. Lane 2 therefore sings with
// 3 and misses with 7.
TEST_F(StageTest, PosesSingLanePlusOneAndMissLanePlusFive) {
  CharacterDataBinding* boy = Character("Boy", true);
  CharacterDataBinding* boss = Character("Boss");
  boy->SetAnimator("Animator/Boy_0", false);
  for (int lane = 0; lane < 4; ++lane) {
    boy->SetAnimation(lane + 1);
    EXPECT_EQ(boy->CurrentIndex(), lane + 1);
  }
  Frames(1);
  EXPECT_NE(boy->characterAnimator->CurrentClipName(), "");

  boy->SetAnimation(2 + 5);
  boss->SetAnimation(2 + 5);
  Seconds(0.4);
  EXPECT_EQ(boy->CurrentIndex(), 7);
  boy->SetAnimation(3 + 5);  // a new miss restarts the 0.5 s hold
  // Now 0.8 s after the first miss but 0.4 s after the second. Without the restart the pose would
  // already be back at 0; another 0.15 s makes 0.55 s and ends it.
  Seconds(0.4);
  EXPECT_EQ(boy->CurrentIndex(), 8);
  Seconds(0.15);
  EXPECT_EQ(boy->CurrentIndex(), 0);
  EXPECT_EQ(boss->CurrentIndex(), 7);  // only the player's misses end by themselves
}

// The second controller is used to show two things: a call with the object's own name leaves it in
// place, and Unload clears it.
TEST_F(StageTest, SkinControllersSwapAndUnloadReleasesThem) {
  CharacterDataBinding* boy = Character("Boy", true);
  boy->SetAnimator("Animator/Boy_0", false);
  auto first = boy->characterAnimator->runtimeAnimatorController;
  ASSERT_NE(first, nullptr);
  boy->SetAnimator("Animator/Boy_3", false);  // another skin
  auto second = boy->characterAnimator->runtimeAnimatorController;
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->name, "Boy_3");

  boy->SetAnimator("Animator/Boy", false);  // the object's own name: nothing to do
  EXPECT_EQ(boy->characterAnimator->runtimeAnimatorController, second);
  boy->Unload();
  EXPECT_EQ(boy->characterAnimator->runtimeAnimatorController, nullptr);
}

TEST_F(StageTest, StreamedControllerComesFromTheBundleLink) {
  // Replaces the fixture's session for this test, to note the name asked for and to supply an
  // empty controller.
  struct Link : StageSession {
    std::string asked;
    std::shared_ptr<const eng::AnimatorController> LoadAnimator(const std::string& n) override {
      asked = n;
      return std::make_shared<eng::AnimatorController>();
    }
  } link;
  Core::BattleLink::Set(&link);
  CharacterDataBinding* boss = Character("Boss");
  boss->SetAnimator("Animator/Animator/Vexa", true);
  // The bundle is asked for the last part of the path alone, not for the whole resource path.
  EXPECT_EQ(link.asked, "Vexa");
  EXPECT_NE(boss->characterAnimator->runtimeAnimatorController, nullptr);
}

// Both calls must return quietly, leaving the index at 0.
TEST_F(StageTest, CharacterWithoutAnimatorIgnoresPoses) {
  auto* c = eng::GameObject::Create("Prop")->AddComponent<CharacterDataBinding>();
  c->SetAnimation(3);
  c->SetAnimator("Animator/Boy_0", false);
  EXPECT_EQ(c->CurrentIndex(), 0);
}

TEST_F(StageTest, CycleControllersSwitchOnRealTimeEvenWhilePaused) {
  auto* boxy = eng::GameObject::Create("Boxy")->AddComponent<Core::BoxyController>();
  auto* brim = eng::GameObject::Create("Brim")->AddComponent<Core::BrimController>();
  std::vector<CharacterDataBinding*> a{Character("a0"), Character("a1")};
  std::vector<CharacterDataBinding*> b{Character("b0"), Character("b1")};
  for (auto* c : a) boxy->characters.emplace_back(c);
  for (auto* c : b) brim->characters.emplace_back(c);
  LogCapture log;
  Frames(1);
  EXPECT_TRUE(log.Contains("show character"));
  EXPECT_TRUE(a[0]->gameObject().activeSelf());
  EXPECT_FALSE(a[1]->gameObject().activeSelf());
  // From here game time stands still, so the switches below can come from real time only.
  eng::Time::setTimeScale(0);
  Seconds(10.1);
  EXPECT_FALSE(a[0]->gameObject().activeSelf());
  EXPECT_TRUE(a[1]->gameObject().activeSelf());
  // Switched on by hand so that Brim's step has something to hide. The waits add up to 10.1 + 20 =
  // 30.1 s, just past that step.
  b[1]->gameObject().SetActive(true);
  Seconds(20);  // Brim's 30 s step shows characters[0] again
  EXPECT_TRUE(b[0]->gameObject().activeSelf());
  EXPECT_FALSE(b[1]->gameObject().activeSelf());
  EXPECT_EQ(brim->index, 0);
}

TEST_F(StageTest, StageObjectsReachTheSession) {
  CharacterDataBinding* girl = Character("GirlAlt");
  eng::GameObject* go = eng::GameObject::Create("Extras");
  auto* over = go->AddComponent<Core::CharacterOverride>();
  over->dataBinding = girl;
  over->type = Core::CharacterType::Enemy;
  auto* sprite = go->AddComponent<eng::SpriteRenderer>();
  // Starts at 1 so that the stored glitch action has a visible effect when it sets the value to 0.
  sprite->SetFloat("_Disable", 1);
  go->AddComponent<Core::CgCustom>();
  go->AddComponent<Core::Smith>();
  LogCapture log;
  Frames(1);
  ASSERT_EQ(session.slots.size(), 1u);
  EXPECT_EQ(session.slots[0].first, Core::CharacterType::Enemy);
  EXPECT_EQ(session.slots[0].second, girl);
  EXPECT_TRUE(log.Contains("set new character: GirlAlt"));
  EXPECT_EQ(session.eventTimes, std::vector<float>{90});
  ASSERT_TRUE(session.actions.count("glitch"));
  session.actions["glitch"]();
  EXPECT_EQ(sprite->GetFloat("_Disable"), 0);
}

TEST_F(StageTest, LateRevealsRunOnGameTime) {
  eng::GameObject* boss = eng::GameObject::Create("LateBoss");
  eng::GameObject::Create("Reveal")->AddComponent<Core::ShowBoss>()->boss = boss;
  Frames(1);
  EXPECT_FALSE(boss->activeSelf());
  eng::Time::setTimeScale(0);
  // Longer than the 20.1 s that suffice below, so a reveal counting real time would have shown the
  // boss by now.
  Seconds(25);
  EXPECT_FALSE(boss->activeSelf());
  eng::Time::setTimeScale(1);
  Seconds(20.1);
  EXPECT_TRUE(boss->activeSelf());
}

}  // namespace
}  // namespace tugbeat::test
