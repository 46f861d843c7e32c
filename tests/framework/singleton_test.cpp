/*
 * Checks two base classes that give a component type one shared instance. Both use a component
 * placed in the scene if there is one and create an object otherwise. Singleton makes a persistent
 * object, logs what it did and, once its instance is destroyed, returns null until a new component
 * appears or the app restarts. SingletonMono makes an object that belongs to the scene, logs
 * nothing and simply creates another when the old one is gone.
 */
#include "framework/singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/singleton_mono.h"
#include "framework_fixture.h"

namespace Kestrune::Testing {
// Names as the game would see them: "Kestrune.Testing.Manager".
class Manager : public Kestrune::Singleton<Manager> {
 public:
  int awakeCalls = 0;
  // An override replaces the base Awake, so the base version has to be called explicitly or its
  // part would be skipped.
  void Awake() override {
    Singleton<Manager>::Awake();
    ++awakeCalls;
  }
};
class SceneManagerLike : public Kestrune::SingletonMono<SceneManagerLike> {};
}  // namespace Kestrune::Testing

namespace {

using Kestrune::Testing::Manager;
using Kestrune::Testing::SceneManagerLike;
using tugbeat::test::LogCapture;

class SingletonTest : public tugbeat::test::FrameworkTest {};

TEST_F(SingletonTest, CreatesOnePersistentInstanceWhenNoneIsPlaced) {
  LoadScene("Empty");
  // Capturing starts after the scene load, because the exact comparison below allows no other
  // lines.
  LogCapture log;
  // Asking whether one exists must not create it; the single creation line below belongs to
  // Instance.
  EXPECT_FALSE(Manager::IsExist());
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->gameObject().name(), "(singleton) Kestrune.Testing.Manager");
  EXPECT_TRUE(m->gameObject().IsPersistent());
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "[Singleton] An instance of Kestrune.Testing.Manager is needed in the "
                             "scene, so '(singleton) Kestrune.Testing.Manager' was created with "
                             "DontDestroyOnLoad."});
  // With the log emptied, silence after the next load shows that Instance returned the old object
  // without searching or creating again.
  log.Clear();
  LoadScene("Other");
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_TRUE(Manager::IsExist());
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SingletonTest, UsesAPlacedInstanceAndGuardsOnceItIsDestroyed) {
  auto place = [] { eng::GameObject::Create("PlacedManager")->AddComponent<Manager>(); };
  LoadScene("Placed", place);
  LogCapture log;
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  // The placed object keeps its own name; the "(singleton)" prefix is given only to a created one.
  EXPECT_EQ(m->gameObject().name(), "PlacedManager");
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"[Singleton] Using instance already created: PlacedManager"});

  // The placed one dies with its scene: from then on nothing is handed out or created.
  LoadScene("Empty");
  log.Clear();
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_FALSE(Manager::IsExist());
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "[Singleton] Instance 'Kestrune.Testing.Manager' already destroyed "
                             "on application quit. Won't create again - returning null."});
  // Null alone could hide a stray object, so the scene is searched too.
  EXPECT_EQ(eng::FindObjectOfType<Manager>(), nullptr);

  // A new T clears the guard.
  LoadScene("Placed", place);
  EXPECT_NE(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, TwoPlacedInstancesAreReportedAndTheFirstIsUsed) {
  LoadScene("Twice", [] {
    eng::GameObject::Create("First")->AddComponent<Manager>();
    eng::GameObject::Create("Second")->AddComponent<Manager>();
  });
  LogCapture log;
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  // With duplicates, the one created first is handed out.
  EXPECT_EQ(m->gameObject().name(), "First");
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "[Singleton] Something went really wrong  - there should never be "
                             "more than 1 singleton! Reopening the scene might fix it."});
  // The duplicate is only reported: neither object is destroyed, so both are still found.
  EXPECT_EQ(eng::FindObjectsOfType<Manager>().size(), 2u);
}

TEST_F(SingletonTest, ARestartOfTheAppStartsWithoutTheGuard) {
  LoadScene("Empty");
  ASSERT_NE(Manager::Instance(), nullptr);
  Restart();  // destroys the persistent manager, which sets the guard of that run
  // A scene load by itself leaves the guard in place, as the placed-instance test shows, so a
  // non-null result here comes from the restart.
  LoadScene("Empty");
  EXPECT_NE(Manager::Instance(), nullptr);
}

TEST_F(SingletonTest, SingletonMonoFindsOrCreatesAndLivesWithItsScene) {
  LoadScene("Placed", [] { eng::GameObject::Create("Placed")->AddComponent<SceneManagerLike>(); });
  LogCapture log;
  SceneManagerLike* placed = SceneManagerLike::Instance();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->gameObject().name(), "Placed");
  EXPECT_EQ(SceneManagerLike::Instance(), placed);

  LoadScene("Empty");
  // The placed object went with its scene. Singleton would return null at this point, but
  // SingletonMono has no such guard and creates a new one.
  SceneManagerLike* made = SceneManagerLike::Instance();
  ASSERT_NE(made, nullptr);
  // The bare type name, without the prefix that Singleton adds.
  EXPECT_EQ(made->gameObject().name(), "Kestrune.Testing.SceneManagerLike");
  EXPECT_FALSE(made->gameObject().IsPersistent());
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
