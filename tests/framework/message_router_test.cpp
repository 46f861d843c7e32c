/*
 * Checks how MessageRouter delivers messages to handlers keyed by message class, and what happens
 * when handlers change the subscriptions while a raise is walking them. Removals during a raise
 * are deferred until it completes, but adding to the walked class, or removing after a nested
 * raise, ends the walk with a logged failure instead of an exception to the caller. The later
 * tests go through the GameUtils facade, which needs a router registered at start-up and loses its
 * subscriptions when a scene unloads.
 */
#include "framework/message_router.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/game_messages.h"
#include "framework/game_utils.h"
#include "framework_fixture.h"

namespace {

using Kestrune::GameMessages;
using Kestrune::GameUtils;
using Kestrune::MessageRouter;
using tugbeat::test::LogCapture;

struct Ping {};
struct Pong {};
// The virtual destructor makes the type polymorphic, so the router can find the run-time class
// behind a base reference.
struct BaseNote {
  virtual ~BaseNote() = default;
};
struct DerivedNote : BaseNote {};

// A subscriber that logs its name and may do one more thing from inside its handler.
struct Listener {
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void()> during;
  void OnPing(Ping&) {
    log->push_back(name);
    if (during) during();
  }
  void OnPong(Pong&) { log->push_back(name + ":pong"); }
  void OnBase(BaseNote&) { log->push_back(name + ":base"); }
};

class MessageRouterTest : public ::testing::Test {
 protected:
  // Returned by value, so register a listener only once it sits in its final variable: the router
  // keeps its address, and that address is part of the handler's identity.
  Listener Make(std::string name) {
    Listener l;
    l.log = &log;
    l.name = std::move(name);
    return l;
  }
  void Raise() {
    Ping p;
    router.RaiseMessage(p);
  }
  // Failures are logged with the message type's engine name followed by the exception text; tests
  // compare this start and, where the text is known, the whole line.
  static std::string FailurePrefix() {
    return "Exception while raising message " + eng::TypeNameOf<Ping>() + ": ";
  }
  MessageRouter router;
  std::vector<std::string> log;
  // Captures from construction on, so a test can also assert that nothing at all was logged.
  LogCapture logs;
};

TEST_F(MessageRouterTest, AHandlerAddedTwiceIsCalledOnce) {
  Listener a = Make("a");
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&a, &Listener::OnPing);
  Raise();
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MessageRouterTest, SelfRemovalWaitsForTheEndOfTheWalk) {
  Listener a = Make("a"), b = Make("b");
  a.during = [&] {
    router.RemoveHandler(&a, &Listener::OnPing);
    // The count still includes a, because the removal is queued and not applied while the walk is
    // running.
    EXPECT_EQ(router.HandlerCount<Ping>(), 2);
  };
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&b, &Listener::OnPing);
  Raise();
  EXPECT_EQ(router.HandlerCount<Ping>(), 1);
  Raise();
  // The first raise reaches both; a is dropped when it ends, so the second adds just one more b.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(MessageRouterTest, RemovingAHandlerOfAnotherClassDuringARaiseTakesEffectAfterIt) {
  Listener a = Make("a"), c = Make("c");
  a.during = [&] {
    router.RemoveHandler(&c, &Listener::OnPong);
    // Deferral depends on the router raising anything at all, not on the class being raised: no
    // Pong is under way, yet this removal waits too.
    EXPECT_EQ(router.HandlerCount<Pong>(), 1);
  };
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&c, &Listener::OnPong);
  Raise();
  EXPECT_EQ(router.HandlerCount<Pong>(), 0);
  Pong pong;
  router.RaiseMessage(pong);
  EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST_F(MessageRouterTest, AddingToTheRaisedClassEndsTheWalkAndTheNewHandlerStays) {
  Listener a = Make("a"), b = Make("b"), c = Make("c");
  a.during = [&] { router.AddHandler(&c, &Listener::OnPing); };
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&b, &Listener::OnPing);
  Raise();
  // The walk stops once its list has changed, so b misses this message although it was subscribed
  // in time.
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  ASSERT_EQ(logs.lines().size(), 1u);
  // rfind with position 0 tests whether the line starts with the prefix; the exception's own text
  // is left open.
  EXPECT_EQ(logs.lines()[0].rfind(FailurePrefix(), 0), 0u) << logs.lines()[0];
  EXPECT_FALSE(router.isRaisingMessage());
  log.clear();
  Raise();  // adding c again changes nothing, so this walk completes
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(MessageRouterTest, AFailingHandlerIsLoggedAndItsRaiseKeepsDeferredRemovalsForTheNext) {
  Listener r = Make("r"), t = Make("t"), u = Make("u");
  bool fail = true;
  // Queued before t throws. The failed raise skips the step that applies removals, so the request
  // stays pending and r remains subscribed.
  r.during = [&] { router.RemoveHandler(&r, &Listener::OnPing); };
  t.during = [&] {
    if (fail) throw std::runtime_error("boom");
  };
  router.AddHandler(&r, &Listener::OnPing);
  router.AddHandler(&t, &Listener::OnPing);
  router.AddHandler(&u, &Listener::OnPing);
  EXPECT_NO_THROW(Raise());
  EXPECT_EQ(log, (std::vector<std::string>{"r", "t"}));  // u misses it
  EXPECT_EQ(logs.lines(), std::vector<std::string>{FailurePrefix() + "boom"});
  EXPECT_EQ(router.pendingRemovalCount(), 1u);
  EXPECT_EQ(router.HandlerCount<Ping>(), 3);

  fail = false;
  log.clear();
  Raise();  // r asks to be removed again; both removals land when this raise completes
  EXPECT_EQ(log, (std::vector<std::string>{"r", "t", "u"}));
  // The same handler is queued twice by now; the second removal finds nothing and is harmless, so
  // t and u are left.
  EXPECT_EQ(router.HandlerCount<Ping>(), 2);
  EXPECT_EQ(router.pendingRemovalCount(), 0u);
}

TEST_F(MessageRouterTest, ARemovalAfterANestedRaiseHappensAtOnceAndEndsTheOuterWalk) {
  Listener a = Make("a"), b = Make("b"), c = Make("c"), d = Make("d");
  a.during = [&] {
    Pong pong;
    router.RaiseMessage(pong);
    EXPECT_FALSE(router.isRaisingMessage());  // the inner raise cleared it
    // With the flag cleared the router believes no raise is running and removes c immediately.
    // That changes the list the outer walk is still using, so the walk fails after a, and b is not
    // called.
    router.RemoveHandler(&c, &Listener::OnPing);
  };
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&b, &Listener::OnPing);
  router.AddHandler(&c, &Listener::OnPing);
  router.AddHandler(&d, &Listener::OnPong);
  Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "d:pong"}));
  EXPECT_EQ(router.HandlerCount<Ping>(), 2);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].rfind(FailurePrefix(), 0), 0u);
}

TEST_F(MessageRouterTest, AResetFromInsideAHandlerLetsTheWalkFinish) {
  Listener a = Make("a"), b = Make("b");
  // Reset drops the subscriptions at once, yet the walk under way still reaches b and logs no
  // requirement to stop; only later raises find nobody.
  a.during = [&] { router.Reset(); };
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&b, &Listener::OnPing);
  Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(router.HandlerCount<Ping>(), 0);
}

TEST_F(MessageRouterTest, DeliversToTheExactRunTimeClassOnly) {
  Listener a = Make("a");
  router.AddHandler(&a, &Listener::OnBase);
  DerivedNote derived;
  router.RaiseMessage(derived);
  BaseNote& viaBase = derived;
  // The static type is BaseNote, but lookup uses the run-time class DerivedNote, so the base
  // handler is passed over again.
  router.RaiseMessage(viaBase);
  EXPECT_TRUE(log.empty());
  BaseNote base;
  router.RaiseMessage(base);
  EXPECT_EQ(log, std::vector<std::string>{"a:base"});
}

void FreePing(Ping&) {}

TEST_F(MessageRouterTest, HandlerIdentityIsTargetAndFunction) {
  Listener a = Make("a"), b = Make("b");
  router.AddHandler(&a, &Listener::OnPing);
  router.AddHandler(&b, &Listener::OnPing);  // same function, other target
  router.AddHandler(&FreePing);
  router.AddHandler(&FreePing);
  int keyed = 0;
  // The address of keyed serves as the key and its value as the counter. Had the second lambda
  // been added or had it replaced the first, the result would be 101 or 100, not 1.
  router.AddHandler<Ping>(&keyed, [&](Ping&) { ++keyed; });
  router.AddHandler<Ping>(&keyed, [&](Ping&) { keyed += 100; });  // same key: ignored
  // The four are a, b, FreePing once, and the keyed lambda.
  EXPECT_EQ(router.HandlerCount<Ping>(), 4);
  Raise();
  EXPECT_EQ(keyed, 1);
  router.RemoveHandler(&a, &Listener::OnPing);
  router.RemoveHandler(&a, &Listener::OnPing);  // twice: harmless
  router.RemoveHandler(&FreePing);
  router.RemoveHandler<Ping>(&keyed);
  router.RemoveHandler<Pong>(&keyed);  // never subscribed
  EXPECT_EQ(router.HandlerCount<Ping>(), 1);
}

// Router behaviour that needs a running game: components as targets, the facade, scene unloads.
class GameUtilsTest : public tugbeat::test::FrameworkTest {
 protected:
  // Loading a scene is what triggers start-up, which registers the router the facade looks for.
  GameUtilsTest() { LoadScene("MessagesScene"); }
};

class InternetWatcher : public eng::Component {
 public:
  std::vector<bool> seen;
  void OnInternet(GameMessages::InternetMessage& m) { seen.push_back(m.isConnected); }
};

TEST_F(GameUtilsTest, ComponentHandlersWorkThroughTheFacadeUntilTheSceneUnloads) {
  auto* watcher = eng::GameObject::Create("watcher")->AddComponent<InternetWatcher>();
  GameUtils::AddHandler(watcher, &InternetWatcher::OnInternet);
  GameMessages::InternetMessage offline;
  offline.isConnected = false;
  GameUtils::RaiseMessage(offline);
  // A default message reports a connection, so this adds true after the explicit false.
  GameUtils::RaiseMessage(GameMessages::InternetMessage{});
  EXPECT_EQ(watcher->seen, (std::vector<bool>{false, true}));

  auto* survivor = eng::GameObject::Create("survivor")->AddComponent<InternetWatcher>();
  // The component outlives the scene change, so its silence afterwards shows that the
  // subscriptions were cleared, not that the target was destroyed.
  survivor->gameObject().MarkPersistent();
  GameUtils::AddHandler(survivor, &InternetWatcher::OnInternet);
  LoadScene("MessagesScene2");
  GameUtils::RaiseMessage(GameMessages::InternetMessage{});
  EXPECT_TRUE(survivor->seen.empty());  // every subscription went with the unload
}

TEST_F(GameUtilsTest, ADestroyedComponentIsNeverCalled) {
  auto* watcher = eng::GameObject::Create("watcher")->AddComponent<InternetWatcher>();
  GameUtils::AddHandler(watcher, &InternetWatcher::OnInternet);
  // Destroyed without unsubscribing, so the router still has the handler and must notice by itself
  // that its target is gone.
  eng::DestroyImmediate(&watcher->gameObject());
  LogCapture logs;
  GameUtils::RaiseMessage(GameMessages::InternetMessage{});
  EXPECT_TRUE(logs.lines().empty());
}

TEST_F(GameUtilsTest, AsObservableSubscribesAndDisposingUnsubscribes) {
  std::vector<GameMessages::AppOpenAdState> states;
  auto subscription = GameUtils::AsObservable<GameMessages::AppOpenAdMessage>().Subscribe(
      [&](const GameMessages::AppOpenAdMessage& m) { states.push_back(m.AppOpenAdState); });
  GameMessages::AppOpenAdMessage closed;
  closed.AppOpenAdState = GameMessages::AppOpenAdState::CLOSED;
  GameUtils::RaiseMessage(closed);
  subscription.Dispose();
  // Raised again after Dispose; one recorded state shows that the second message was not
  // delivered.
  GameUtils::RaiseMessage(closed);
  EXPECT_EQ(states,
            std::vector<GameMessages::AppOpenAdState>{GameMessages::AppOpenAdState::CLOSED});
  // Asks the registered router directly, to check that disposing removed the handler and did not
  // merely mute it.
  auto router = Kestrune::ServiceFactory::Instance().Resolve<MessageRouter>();
  EXPECT_EQ(router->HandlerCount<GameMessages::AppOpenAdMessage>(), 0);
}

TEST_F(GameUtilsTest, WithoutStartUpTheFacadeReportsTheMissingRouter) {
  Restart();  // a fresh run that has loaded no scene: start-up has not run
  LogCapture logs;
  // The raise returns normally, and the missing router shows up as a single log line.
  GameUtils::RaiseMessage(GameMessages::RemoteConfigMessage{});
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_NE(logs.lines()[0].find("MessageRouter is not registered"), std::string::npos);
}

}  // namespace
