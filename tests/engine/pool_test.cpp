/*
 * Checks the object pool, which parks used copies of a prefab and hands them out again. Spawn
 * takes a parked copy or builds one, Despawn moves the copy under a persistent parent and switches
 * it off, and Preload parks copies in advance. The tests watch this through PooledArrow: its
 * global counters cover the copies together and survive them, while its members tell how often one
 * copy was switched on and off.
 */
#include "platform/pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Globals, because a destroyed copy can no longer be asked. The fixture resets them, since they
// outlive a test.
int g_awakes = 0;
int g_destroyed = 0;

class PooledArrow : public Component {
 public:
  int hits = 0;  // game state the pool must leave alone
  int enables = 0, disables = 0;
  void Awake() override { ++g_awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
  void OnDestroy() override { ++g_destroyed; }
};

class PoolTest : public tugbeat::test::EngineTest {
 protected:
  PoolTest() {
    g_awakes = g_destroyed = 0;
    arrow_.name = "Arrow";
    // The child gives each copy a small tree, so parking and reuse have to move more than a single
    // object.
    arrow_.build = [](GameObject* parent) {
      auto* go = GameObject::Create("Arrow", parent);
      go->AddComponent<PooledArrow>();
      GameObject::Create("Head", go);
      return go;
    };
  }
  // Dereferences without a check, so it must be given a copy built from arrow_.
  static PooledArrow& ArrowOf(GameObject* go) { return *go->GetComponent<PooledArrow>(); }

  Prefab arrow_;
};

TEST_F(PoolTest, ReusesAReturnedObjectUnderTheNewParentWithItsStaleState) {
  auto* lane = GameObject::Create("lane");
  auto* enemyLane = GameObject::Create("enemyLane");
  GameObject* a = ObjectPool::Spawn(arrow_, lane);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->parent(), lane);
  EXPECT_TRUE(a->activeInHierarchy());
  EXPECT_TRUE(ObjectPool::IsSpawned(a));
  ArrowOf(a).hits = 5;
  a->transform().localPosition = {1, 2, 3};

  ObjectPool::Despawn(a);
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_FALSE(ObjectPool::IsSpawned(a));
  EXPECT_EQ(ObjectPool::ParkedCount(arrow_), 1);
  EXPECT_EQ(lane->transform().childCount(), 0);
  EXPECT_EQ(ArrowOf(a).disables, 1);
  ASSERT_NE(a->parent(), nullptr);
  EXPECT_EQ(a->parent()->name(), "Pool");
  // Being persistent is what lets a parked copy outlive the scene it was used in.
  EXPECT_TRUE(a->IsPersistent());

  GameObject* b = ObjectPool::Spawn(arrow_, enemyLane);
  EXPECT_EQ(b, a);
  EXPECT_EQ(b->parent(), enemyLane);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_TRUE(b->activeSelf());
  EXPECT_EQ(ArrowOf(b).hits, 5);  // stale until the game resets it
  EXPECT_EQ(b->transform().localPosition, (Vec3{1, 2, 3}));
  // Once for the first spawn and once for the reuse. Setup that must happen on each spawn
  // therefore belongs in OnEnable, not in Awake.
  EXPECT_EQ(ArrowOf(b).enables, 2);
  EXPECT_EQ(g_awakes, 1);  // woken once, ever

  GameObject* c = ObjectPool::Spawn(arrow_, lane);  // none parked: a fresh copy
  EXPECT_NE(c, a);
  EXPECT_EQ(ArrowOf(c).hits, 0);
}

TEST_F(PoolTest, ParkedObjectsOutliveSceneLoads) {
  SceneManager::RegisterScene("PoolStage", [] { GameObject::Create("lane"); });
  SceneManager::RegisterScene("PoolOther", [] { GameObject::Create("lane"); });
  SceneManager::LoadScene("PoolStage");
  GameObject* lane = SceneManager::GetActiveScene()->Root("lane");
  std::vector<Handle<GameObject>> parked;
  // Both copies are out before either is returned. Returning them inside this loop would hand the
  // first one out again and leave a single parked copy.
  for (int i = 0; i < 2; ++i) parked.emplace_back(ObjectPool::Spawn(arrow_, lane));
  Handle<GameObject> left(ObjectPool::Spawn(arrow_, lane));  // still out when the scene goes
  for (auto& h : parked) ObjectPool::Despawn(h.get());

  SceneManager::LoadScene("PoolOther");
  Frames(1);
  EXPECT_TRUE(parked[0]);
  EXPECT_TRUE(parked[1]);
  EXPECT_FALSE(left);  // a spawned copy goes with its parent
  // Three copies were built, and the one still under the old lane is the one destroyed.
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(ObjectPool::ParkedCount(arrow_), 2);

  GameObject* again = ObjectPool::Spawn(arrow_, SceneManager::GetActiveScene()->Root("lane"));
  // Either parked copy will do; the order of reuse is left open here.
  EXPECT_TRUE(again == parked[0].get() || again == parked[1].get());
}

TEST_F(PoolTest, PreloadedCopiesStayHiddenAndAsleepUntilSpawned) {
  // A frame passes and the copies still have not woken. Awake waits until Spawn makes a copy
  // active, and searches by type do not find it before that.
  ObjectPool::Preload(arrow_, 3);
  Frames(1);
  EXPECT_EQ(ObjectPool::ParkedCount(arrow_), 3);
  EXPECT_EQ(g_awakes, 0);
  EXPECT_EQ(FindObjectOfType<PooledArrow>(), nullptr);

  auto* lane = GameObject::Create("lane");
  GameObject* go = ObjectPool::Spawn(arrow_, lane);
  EXPECT_EQ(g_awakes, 1);
  EXPECT_EQ(FindObjectOfType<PooledArrow>(), &ArrowOf(go));
  EXPECT_EQ(ObjectPool::ParkedCount(arrow_), 2);
}

TEST_F(PoolTest, DespawnDestroysStrangersAndIgnoresRepeats) {
  Handle<GameObject> stranger(GameObject::Create("stranger"));
  // An object that did not come from the pool has no place to be parked, so it is destroyed at
  // once.
  ObjectPool::Despawn(stranger.get());
  EXPECT_FALSE(stranger);
  ObjectPool::Despawn(nullptr);
  EXPECT_FALSE(ObjectPool::IsSpawned(nullptr));

  auto* lane = GameObject::Create("lane");
  GameObject* a = ObjectPool::Spawn(arrow_, lane);
  ObjectPool::Despawn(a);
  // Parking the same copy twice would let the next two spawns return one object to two owners.
  ObjectPool::Despawn(a);
  EXPECT_EQ(ObjectPool::ParkedCount(arrow_), 1);
  GameObject* first = ObjectPool::Spawn(arrow_, lane);
  GameObject* second = ObjectPool::Spawn(arrow_, lane);
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  EXPECT_EQ(g_destroyed, 0);  // pooled copies are never destroyed by the pool
}

TEST_F(PoolTest, SeparatePrefabsKeepSeparatePools) {
  Prefab other;
  other.build = [](GameObject* parent) { return GameObject::Create("Effect", parent); };
  auto* lane = GameObject::Create("lane");
  GameObject* arrow = ObjectPool::Spawn(arrow_, lane);
  ObjectPool::Despawn(arrow);
  // An arrow is parked at this moment, so a pool shared between prefabs would hand it out here.
  GameObject* effect = ObjectPool::Spawn(other, lane);
  EXPECT_NE(effect, arrow);
  EXPECT_EQ(effect->name(), "Effect");
  EXPECT_EQ(ObjectPool::ParkedCount(arrow_), 1);
  EXPECT_EQ(ObjectPool::ParkedCount(other), 0);
}

}  // namespace
