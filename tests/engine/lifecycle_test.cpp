/*
 * Checks when component hooks, coroutines and scene loads take effect relative to frames.
 * Components append their tag and hook name to one global list, which the tests compare with the
 * exact order expected, clearing it first where setup calls would get in the way. Handles show
 * whether an object is still alive after a destroy or a scene change. Nothing moves between Frames
 * or Seconds calls except what the called function does at once, so many checks sit directly
 * before or after such a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Shared by every recording component, so entries from different objects and types interleave in
// true call order.
std::vector<std::string> g_calls;

// The tag is read at the moment of each call, so hooks that run before it is set are logged with
// an empty tag.
class Recorder : public Component {
 public:
  std::string tag;
  void Awake() override { g_calls.push_back(tag + ":Awake"); }
  void OnEnable() override { g_calls.push_back(tag + ":OnEnable"); }
  void Start() override { g_calls.push_back(tag + ":Start"); }
  void Update() override { g_calls.push_back(tag + ":Update"); }
  void LateUpdate() override { g_calls.push_back(tag + ":LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tag + ":OnDestroy"); }
};

class LifecycleTest : public tugbeat::test::EngineTest {
 protected:
  // The list is global and would otherwise still hold the calls of the previous test in the same
  // process.
  LifecycleTest() { g_calls.clear(); }
};

TEST_F(LifecycleTest, CallsHooksInOrderAcrossAFrameAndDestroy) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  r->tag = "a";  // set after Awake: outside a build, Awake runs inside AddComponent
  Frames(1);
  // Outside a frame the destroy takes effect at once: OnDisable and OnDestroy are already in the
  // list on the next line. Inside a frame it waits, as a later test shows.
  Destroy(go);
  EXPECT_EQ(g_calls, (std::vector<std::string>{":Awake", ":OnEnable", "a:Start", "a:Update",
                                               "a:LateUpdate", "a:OnDisable", "a:OnDestroy"}));
}

class UpdateOnly : public Component {
 public:
  std::string tag;
  void Update() override { g_calls.push_back(tag + ":Update"); }
};
class LateOnly : public Component {
 public:
  std::string tag;
  void LateUpdate() override { g_calls.push_back(tag + ":LateUpdate"); }
};
// Has no hooks at all, so switching it off and on must not disturb the order of the others.
class Quiet : public Component {};

// The frame calls only the hooks a type has, but still in the order the components became
// live, through re-enables, and for types that have one of the two hooks.
TEST_F(LifecycleTest, UpdateAndLateUpdateKeepTheirOrderAcrossTypesAndReenables) {
  auto* go = GameObject::Create("mixed");
  go->AddComponent<Quiet>();
  go->AddComponent<UpdateOnly>()->tag = "u";
  go->AddComponent<LateOnly>()->tag = "l";
  go->AddComponent<Quiet>();
  auto* both = go->AddComponent<Recorder>();
  both->tag = "b";
  // Lets Awake, OnEnable and Start pass, so that after the clear one frame logs nothing but
  // updates.
  Frames(2);
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"u:Update", "b:Update", "l:LateUpdate", "b:LateUpdate"}));
  // Off and on again: each joins the end of the lists it belongs on, and only those.
  go->GetComponent<LateOnly>()->setEnabled(false);
  // LateOnly now stands behind the Recorder, giving b, l for LateUpdate. The same step for
  // UpdateOnly gives b, u for Update.
  go->GetComponent<LateOnly>()->setEnabled(true);
  go->GetComponent<UpdateOnly>()->setEnabled(false);
  go->GetComponent<UpdateOnly>()->setEnabled(true);
  for (auto& c : go->components())
    if (dynamic_cast<Quiet*>(c.get())) c->setEnabled(false), c->setEnabled(true);
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"b:Update", "u:Update", "b:LateUpdate", "l:LateUpdate"}));
  // Reactivating the whole object enables its components in the order they were added, which
  // undoes the reordering above.
  go->SetActive(false);
  go->SetActive(true);
  g_calls.clear();
  Frames(1);
  EXPECT_EQ(g_calls,
            (std::vector<std::string>{"u:Update", "b:Update", "l:LateUpdate", "b:LateUpdate"}));
}

TEST_F(LifecycleTest, SceneBuildHoldsAwakeUntilTheBuilderIsDone) {
  SceneManager::RegisterScene("LifecycleScene", [] {
    auto* go = GameObject::Create("root");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "built";
    auto* child = GameObject::Create("child", go);
    // Inactive before the Recorder is added, so its Awake is held back past the end of the build
    // until the object is first activated.
    child->SetActive(false);
    child->AddComponent<Recorder>()->tag = "hidden";
  });
  SceneManager::LoadScene("LifecycleScene");
  // The tag is already "built" in Awake, which proves that Awake waited for the builder to return.
  // No frame is needed for either hook.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"built:Awake", "built:OnEnable"}));
  g_calls.clear();
  SceneManager::GetActiveScene()->Root("root")->Find("child")->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"hidden:Awake", "hidden:OnEnable"}));
}

TEST_F(LifecycleTest, HandlesReadGoneAfterDestroyAndDestroyInAFrameWaitsForItsEnd) {
  auto* go = GameObject::Create("a");
  Handle<GameObject> h(go);
  Handle<Recorder> hc(go->AddComponent<Recorder>());
  EXPECT_TRUE(h);
  // Destroys its victim in Update and looks at the handle in LateUpdate of the same frame.
  // Clearing victim afterwards keeps a second frame from using a pointer to a destroyed object.
  struct Killer : Component {
    GameObject* victim = nullptr;
    bool sawAlive = false;
    Handle<GameObject> handle;
    void Update() override {
      if (!victim) return;
      Destroy(victim);
      victim = nullptr;
    }
    void LateUpdate() override { sawAlive = static_cast<bool>(handle); }
  };
  auto* killer = GameObject::Create("k")->AddComponent<Killer>();
  killer->victim = go;
  killer->handle = h;
  Frames(1);
  EXPECT_TRUE(killer->sawAlive);  // still there until the end of the frame
  EXPECT_FALSE(h);
  // The handle to the component goes dead together with its object, though only the object was
  // destroyed.
  EXPECT_FALSE(hc);
}

// Never finishes by itself, so the count can only stand still if the engine stopped the routine.
Routine Counter(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesAndTimeScaleZeroStopsGameTimeWaits) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>();
  int ticks = 0;
  r->StartCoroutine(Counter(&ticks));
  EXPECT_EQ(ticks, 1);  // runs to its first suspension at once
  Frames(3);
  // One tick from the start plus one for each of three frames. Reactivating below must not resume
  // the routine, so the count stays at 4.
  EXPECT_EQ(ticks, 4);
  go->SetActive(false);
  go->SetActive(true);
  Frames(3);
  EXPECT_EQ(ticks, 4);

  bool gameDone = false, realDone = false;
  // Takes its inputs as parameters, not captures: parameters are copied into the coroutine and
  // stay valid across suspensions.
  auto wait = [](bool* flag, bool real) -> Routine {
    if (real)
      co_await WaitForSecondsRealtime{1};
    else
      co_await WaitForSeconds{1};
    *flag = true;
  };
  r->StartCoroutine(wait(&gameDone, false));
  r->StartCoroutine(wait(&realDone, true));
  Time::setTimeScale(0);
  // Two real seconds finish the one-second realtime wait, while the other wait has gained no game
  // time. After the scale returns to 1, 1.1 s leaves a small margin over the full second it still
  // needs.
  Seconds(2);
  EXPECT_FALSE(gameDone);
  EXPECT_TRUE(realDone);
  Time::setTimeScale(1);
  Seconds(1.1);
  EXPECT_TRUE(gameDone);
}

TEST_F(LifecycleTest, AwaitingAChildRoutineResumesAfterIt) {
  auto* r = GameObject::Create("a")->AddComponent<Recorder>();
  std::vector<int> order;
  auto child = [](std::vector<int>* o) -> Routine {
    o->push_back(1);
    co_await NextFrame{};
    o->push_back(2);
  };
  // Captures child by reference, and the coroutine reads it through this closure, so both must
  // live until the routine has ended. As locals of the test they do.
  auto parent = [&](std::vector<int>* o) -> Routine {
    co_await child(o);
    o->push_back(3);
  };
  r->StartCoroutine(parent(&order));
  Frames(3);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(LifecycleTest, HeldSceneActivationStopsAtNinetyPercent) {
  SceneManager::RegisterScene("Held", [] { GameObject::Create("x"); });
  auto op = SceneManager::LoadSceneAsync("Held");
  op->allowSceneActivation = false;
  Seconds(3);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  // Until activation is allowed the scene cannot be found by name, however long the wait. One
  // frame after allowing it, the load is complete.
  EXPECT_EQ(SceneManager::GetSceneByName("Held"), nullptr);
  op->allowSceneActivation = true;
  Frames(1);
  EXPECT_TRUE(op->isDone());
  ASSERT_NE(SceneManager::GetSceneByName("Held"), nullptr);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSingleModeLoads) {
  SceneManager::RegisterScene("One", [] { GameObject::Create("temp"); });
  SceneManager::RegisterScene("Two", [] {});
  SceneManager::LoadScene("One");
  auto* keep = GameObject::Create("keep");
  // Without this, keep would belong to scene One and go away with it, as temp does.
  keep->MarkPersistent();
  Handle<GameObject> temp(SceneManager::GetActiveScene()->Root("temp"));
  std::vector<std::string> unloaded;
  SceneManager::AddSceneUnloaded([&](Scene& s) { unloaded.push_back(s.name()); });
  SceneManager::LoadScene("Two");
  EXPECT_FALSE(temp);
  EXPECT_TRUE(Handle<GameObject>(keep));
  // Only One is reported: moving a persistent object out of the way does not count as an unload.
  EXPECT_EQ(unloaded, std::vector<std::string>{"One"});
}

}  // namespace
