/*
 * Checks how ServiceFactory registers, makes, hands out and resets services, on the app-wide
 * registry and on local ones. A singleton is made by its first plain Resolve, while Resolve with
 * `true` only returns one that already exists; a transient is made anew by each Resolve. Reset
 * drops the registrations except singletons that exist and are multi-scene. Services that are
 * components sit on a scene object, so their lifetime also depends on that scene.
 */
#include "framework/service_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "framework/message_router.h"
#include "framework_fixture.h"
#include "platform/engine/scene.h"

namespace {

using Kestrune::MessageRouter;
using Kestrune::ServiceFactory;

struct Plain {
  int value = 0;
};
// The virtual destructor makes the type polymorphic, which the dynamic_cast to Square in the
// transient test needs.
struct IShape {
  virtual ~IShape() = default;
};
struct Square : IShape {};
// Polymorphic but not derived from IShape, so registering it as one compiles and the mismatch
// appears only at run time.
struct Unrelated {
  virtual ~Unrelated() = default;
};
class RegistryManager : public eng::Component {};

// A multi-scene singleton that lives on a scene object and counts its scene-loaded routines.
class SceneAware : public eng::Component, public Kestrune::IMultiSceneSingleton {
 public:
  // Two counters tell a routine that has begun from one that has run to its end.
  int started = 0, finished = 0;
  eng::Routine HandleNewSceneLoaded() override {
    ++started;
    // Suspends the routine here, which leaves `finished` behind `started` until a later frame.
    co_await eng::NextFrame{};
    ++finished;
  }
};

struct Message {};

class ServiceFactoryTest : public tugbeat::test::FrameworkTest {
 protected:
  ServiceFactoryTest() { LoadScene("RegistryScene"); }
  static ServiceFactory& Registry() { return ServiceFactory::Instance(); }
};

TEST_F(ServiceFactoryTest, StartUpRegistersTheRouterAndEveryUnloadResetsItButKeepsTheObject) {
  EXPECT_FALSE(Registry().IsEmpty());
  EXPECT_EQ(Registry().Resolve<MessageRouter>(true), nullptr);  // registered, not made yet

  // The first unload makes the router, so the registry reset keeps it.
  LoadScene("RegistryScene2");
  auto router = Registry().Resolve<MessageRouter>(true);
  ASSERT_NE(router, nullptr);

  int calls = 0;
  router->AddHandler<Message>(&calls, [&](Message&) { ++calls; });
  Registry().RegisterSingleton<Plain>();
  LoadScene("RegistryScene3");
  // This Resolve may create, so comparing with the held `router` is what proves that the old
  // object was kept rather than replaced.
  EXPECT_EQ(Registry().Resolve<MessageRouter>(), router);
  EXPECT_EQ(Registry().Resolve<Plain>(), nullptr);  // other registrations are gone
  Message m;
  router->RaiseMessage(m);
  // The router survived but its handlers did not: a handler left over from before the load would
  // have made this 1.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(router->HandlerCount<Message>(), 0);
}

TEST_F(ServiceFactoryTest, OnlyExistingCreatesNothingThenTheFirstResolveMakesTheSharedInstance) {
  // A local registry starts empty and leaves the app-wide one alone.
  ServiceFactory registry;
  registry.RegisterSingleton<Plain>();
  EXPECT_EQ(registry.Resolve<Plain>(true), nullptr);
  auto first = registry.Resolve<Plain>();
  ASSERT_NE(first, nullptr);
  first->value = 7;
  EXPECT_EQ(registry.Resolve<Plain>(), first);
  EXPECT_EQ(registry.Resolve<Plain>(true), first);
  EXPECT_EQ(registry.Resolve<Square>(), nullptr);  // never registered
}

TEST_F(ServiceFactoryTest, TransientsAreFreshEachTimeAndGoneAfterReset) {
  ServiceFactory registry;
  registry.RegisterTransient<IShape, Square>();
  auto a = registry.Resolve<IShape>();
  auto b = registry.Resolve<IShape>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // Both instances are held at the same time, so different pointers mean two separate objects.
  EXPECT_NE(a, b);
  EXPECT_NE(dynamic_cast<Square*>(a.get()), nullptr);
  registry.Reset();
  EXPECT_EQ(registry.Resolve<IShape>(), nullptr);
  EXPECT_TRUE(registry.IsEmpty());
}

TEST_F(ServiceFactoryTest, ResetKeepsOnlyExistingMultiSceneSingletons) {
  ServiceFactory registry;
  EXPECT_TRUE(registry.IsEmpty());
  registry.RegisterSingleton<MessageRouter>();
  EXPECT_FALSE(registry.IsEmpty());
  registry.Reset();  // never resolved: nothing to keep
  EXPECT_TRUE(registry.IsEmpty());

  // Registered under an interface, kept under that key with its own run-time type.
  registry.RegisterSingleton<Kestrune::IMultiSceneSingleton, MessageRouter>();
  registry.RegisterSingleton<Plain>();
  auto router = registry.Resolve<Kestrune::IMultiSceneSingleton>();
  // Plain is made as well, so both singletons exist at the Reset and only the multi-scene
  // interface decides which one stays.
  registry.Resolve<Plain>();
  registry.Reset();
  EXPECT_FALSE(registry.IsEmpty());
  EXPECT_EQ(registry.Resolve<Kestrune::IMultiSceneSingleton>(), router);
  EXPECT_NE(dynamic_cast<MessageRouter*>(router.get()), nullptr);
  EXPECT_EQ(registry.Resolve<Plain>(), nullptr);
}

TEST_F(ServiceFactoryTest, AConcreteTypeThatIsNotTheServiceIsABadCast) {
  ServiceFactory registry;
  registry.RegisterSingleton<IShape, Unrelated>();
  // Registration accepts the wrong type; the fault surfaces when Resolve has to hand the object
  // out as an IShape.
  EXPECT_THROW(registry.Resolve<IShape>(), std::bad_cast);
  // The same key is registered again as a transient, to cover that way of making an object too.
  registry.RegisterTransient<IShape, Unrelated>();
  EXPECT_THROW(registry.Resolve<IShape>(), std::bad_cast);
}

TEST_F(ServiceFactoryTest, ComponentSingletonsLiveOnANamedSceneObject) {
  ServiceFactory registry;
  registry.RegisterSingleton<RegistryManager>();
  auto manager = registry.Resolve<RegistryManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->gameObject().name(), eng::TypeNameOf<RegistryManager>() + " (singleton)");
  EXPECT_EQ(registry.Resolve<RegistryManager>(), manager);
  // Not persistent, so the next scene load destroys the object together with its scene.
  EXPECT_FALSE(manager->gameObject().IsPersistent());

  // The object dies with its scene; the registry then reads it as gone and makes no other.
  LoadScene("RegistryScene2");
  EXPECT_EQ(registry.Resolve<RegistryManager>(), nullptr);
  // Searching the scene as well rules out that Resolve returned null yet left a new object behind.
  EXPECT_EQ(eng::FindObjectOfType<RegistryManager>(), nullptr);
}

TEST_F(ServiceFactoryTest, HandleNewSceneLoadedRunsTheRoutineOfLiveComponentSingletons) {
  ServiceFactory registry;
  registry.RegisterSingleton<SceneAware>();
  registry.RegisterSingleton<MessageRouter>();  // plain: not a scene component, not started
  auto aware = registry.Resolve<SceneAware>();
  registry.Resolve<MessageRouter>();
  registry.HandleNewSceneLoaded();
  // The call runs the routine at once up to its first co_await, so it has started but not
  // finished; the frames below let it resume.
  EXPECT_EQ(aware->started, 1);
  EXPECT_EQ(aware->finished, 0);
  Frames(2);
  EXPECT_EQ(aware->finished, 1);
}

TEST_F(ServiceFactoryTest, EachRunOfTheAppStartsWithItsOwnRegistry) {
  auto before = Registry().Resolve<MessageRouter>();
  ASSERT_NE(before, nullptr);
  // Let go before the restart, so the test does not hold on to a router from the run that is
  // ending.
  before.reset();
  Restart();
  LoadScene("RegistryScene");
  auto after = Registry().Resolve<MessageRouter>();
  EXPECT_NE(after, nullptr);
  EXPECT_EQ(after->HandlerCount<Message>(), 0);
}

}  // namespace
