/*
 * Tests timed and event streams, the handles that end them, and the queue that carries work from
 * other threads to the main thread. A test subscribes with callbacks that write to its own locals,
 * steps the engine through Frames, then compares what was recorded. The expected counts rest on 60
 * frames per second, so 0.25 s is 15 frames. Time scale belongs to the engine, so changing it
 * affects game-time streams that are already running.
 */
#include "platform/rx.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

class RxTest : public tugbeat::test::EngineTest {};

TEST_F(RxTest, TimerFiresOnceOnItsClockAndCompletes) {
  struct Case {
    const char* name;
    bool realTime;
    float timeScale;
    bool fires;
  };
  const Case cases[] = {
      {"game time", false, 1, true},
      {"game time at time scale 0", false, 0, false},
      {"real time at time scale 0", true, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Time::setTimeScale(c.timeScale);
    std::vector<int64_t> values;
    bool completed = false;
    auto sub =
        rx::Timer(0.5, c.realTime)
            .Subscribe([&](const int64_t& v) { values.push_back(v); }, [&] { completed = true; });
    Frames(29);
    EXPECT_TRUE(values.empty());
    // This reaches frame 120, four times the delay; a timer that repeated would have recorded more
    // than the single 0.
    Frames(91);
    EXPECT_EQ(values, c.fires ? std::vector<int64_t>{0} : std::vector<int64_t>{});
    EXPECT_EQ(completed, c.fires);
    EXPECT_EQ(sub.IsDisposed(), c.fires);
    // At time scale 0 the game timer is still pending here, and its callbacks hold references to
    // values and completed, which die with this iteration.
    sub.Dispose();
  }
}

TEST_F(RxTest, IntervalTicksEveryPeriodOnGameOrRealTime) {
  std::vector<int64_t> game, real;
  auto gameSub = rx::Interval(0.25).Subscribe([&](const int64_t& v) { game.push_back(v); });
  // Dropping the returned handle does not end the subscription: real keeps filling to the end of
  // the test.
  rx::Interval(0.25, true).Subscribe([&](const int64_t& v) { real.push_back(v); });
  Frames(14);
  EXPECT_TRUE(game.empty());  // the first tick comes after one period
  Frames(1);
  EXPECT_EQ(game, (std::vector<int64_t>{0}));
  Time::setTimeScale(0);
  Frames(30);
  EXPECT_EQ(game, (std::vector<int64_t>{0}));
  // Real time has run 45 frames, which is three periods of 15, while the game interval gained
  // nothing from the 30 paused ones.
  EXPECT_EQ(real, (std::vector<int64_t>{0, 1, 2}));
  Time::setTimeScale(1);
  Frames(15);
  EXPECT_EQ(game, (std::vector<int64_t>{0, 1}));
  EXPECT_EQ(real, (std::vector<int64_t>{0, 1, 2, 3}));
  gameSub.Dispose();
  Frames(60);
  EXPECT_EQ(game.size(), 2u);
  EXPECT_EQ(real.size(), 8u);
}

TEST_F(RxTest, EveryUpdateEmitsTheFrameCountUntilDisposed) {
  Time::setTimeScale(0);  // frames still happen
  std::vector<int64_t> frames;
  int64_t before = Time::frameCount();
  auto sub = rx::EveryUpdate().Subscribe([&](const int64_t& f) { frames.push_back(f); });
  Frames(3);
  EXPECT_EQ(frames, (std::vector<int64_t>{before + 1, before + 2, before + 3}));
  sub.Dispose();
  Frames(3);
  EXPECT_EQ(frames.size(), 3u);
}

// Destroys its whole GameObject from inside Update when the frame count matches destroyAtFrame, so
// a test can have an owner that ends mid-frame.
class SelfDestroyer : public Component {
 public:
  int destroyAtFrame = 0;
  void Update() override {
    if (Time::frameCount() == destroyAtFrame) Destroy(&gameObject());
  }
};

TEST_F(RxTest, AddToDisposesWhenTheOwnerIsDestroyed) {
  // Destroyed at the end of a frame from its own Update: the frame's tick still arrives,
  // none after it.
  auto* self = GameObject::Create("self")->AddComponent<SelfDestroyer>();
  self->destroyAtFrame = static_cast<int>(Time::frameCount()) + 3;
  int ticks = 0;
  // A period of 0 ticks once per frame, so ticks counts the frames the owner lived through.
  auto perFrame = rx::Interval(0).Subscribe([&](const int64_t&) { ++ticks; });
  perFrame.AddTo(self);

  // Destroyed outside a frame, at once.
  auto* owner = GameObject::Create("owner");
  int ownerTicks = 0;
  auto timer = rx::Interval(0.1).Subscribe([&](const int64_t&) { ++ownerTicks; });
  timer.AddTo(owner);

  // Only the component goes; its object stays.
  auto* host = GameObject::Create("host");
  auto* part = host->AddComponent<SelfDestroyer>();
  int disposed = 0;
  rx::Disposable custom([&] { ++disposed; });
  custom.AddTo(part);

  // A living owner keeps its subscription.
  auto* keeper = GameObject::Create("keeper");
  auto kept = rx::Interval(0.1).Subscribe([](const int64_t&) {});
  kept.AddTo(keeper);

  Frames(6);
  Destroy(owner);
  Destroy(part);
  Frames(1);
  EXPECT_EQ(ticks, 3);
  EXPECT_TRUE(perFrame.IsDisposed());
  EXPECT_TRUE(timer.IsDisposed());
  EXPECT_EQ(disposed, 1);
  // Taken after the owner is gone; another 30 frames would hold about five ticks of 0.1 s if the
  // timer were still running.
  int ownerTicksAtDestroy = ownerTicks;
  Frames(30);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(ownerTicks, ownerTicksAtDestroy);
  EXPECT_EQ(disposed, 1);
  EXPECT_FALSE(kept.IsDisposed());
}

TEST_F(RxTest, DisposablesShareOneSubscriptionAndDisposeOnce) {
  int calls = 0;
  rx::Disposable d([&] { ++calls; });
  rx::Disposable copy = d;
  EXPECT_FALSE(d.IsDisposed());
  copy.Dispose();
  d.Dispose();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(d.IsDisposed());
  rx::Disposable().Dispose();  // an empty one is harmless
  EXPECT_TRUE(rx::Disposable().IsDisposed());

  tugbeat::test::LogCapture log;
  rx::Disposable orphan([&] { ++calls; });
  // With a null owner there is nothing to tie the lifetime to, so the callback runs at once,
  // taking calls from 1 to 2, and a message is logged.
  orphan.AddTo(static_cast<const GameObject*>(nullptr));
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(log.Contains("AddTo got no owner"));
}

TEST_F(RxTest, FromEventAddsAndRemovesTheSameHandler) {
  using Handler = std::shared_ptr<std::function<void(const int&)>>;
  std::vector<Handler> handlers;
  auto fire = [&](int v) {
    // Iterates over a copy, so a handler that removes itself while being called cannot invalidate
    // the loop.
    for (auto& h : std::vector<Handler>(handlers)) (*h)(v);
  };
  auto stream = rx::FromEvent<int, Handler>(
      [](std::function<void(const int&)> next) {
        // Two std::function objects cannot be compared, so the shared_ptr supplies the identity by
        // which std::erase finds the handler that was added.
        return std::make_shared<std::function<void(const int&)>>(std::move(next));
      },
      [&](Handler h) { handlers.push_back(h); }, [&](Handler h) { std::erase(handlers, h); });
  std::vector<int> got;
  auto sub = stream.Subscribe([&](const int& v) { got.push_back(v); });
  auto other = stream.Subscribe([](const int&) {});
  fire(1);
  sub.Dispose();
  fire(2);
  EXPECT_EQ(got, (std::vector<int>{1}));
  EXPECT_EQ(handlers.size(), 1u);  // only the other subscription's handler is left
}

TEST_F(RxTest, AThrowingSubscriberIsLoggedAndUnsubscribed) {
  tugbeat::test::LogCapture log;
  int healthy = 0;
  auto bad = rx::Interval(0).Subscribe([](const int64_t&) { throw std::runtime_error("kaput"); });
  // Subscribed after the throwing one, so its three ticks in three frames show that the exception
  // does not cost later subscribers their tick.
  rx::Interval(0).Subscribe([&](const int64_t&) { ++healthy; });
  Frames(3);
  EXPECT_TRUE(log.Contains("kaput"));
  EXPECT_TRUE(bad.IsDisposed());
  EXPECT_EQ(healthy, 3);
}

TEST_F(RxTest, DispatcherRunsOtherThreadsWorkOnTheMainThreadAtTheNextFrame) {
  // Nothing on the main thread has touched the kit in this runtime: the drain must still run.
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> order;
  std::set<std::thread::id> ranOn;
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      rx::MainThreadDispatcher::Post([&, i] {
        order.push_back(i);
        ranOn.insert(std::this_thread::get_id());
      });
  });
  // Joining first guarantees that all 100 posts are queued before the frame runs.
  worker.join();
  EXPECT_TRUE(order.empty());
  Frames(1);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_EQ(ranOn, std::set<std::thread::id>{mainThread});

  // Work posted by a running action waits for the next frame.
  bool inner = false;
  rx::MainThreadDispatcher::Post([&] { rx::MainThreadDispatcher::Post([&] { inner = true; }); });
  Frames(1);
  EXPECT_FALSE(inner);
  Frames(1);
  EXPECT_TRUE(inner);
}

TEST_F(RxTest, DispatcherLosesNothingPostedWhileFramesRun) {
  constexpr int kPosts = 2000;
  std::atomic<bool> go{false};
  // A plain int is enough: the actions that raise it run inside Frames, on the same thread that
  // reads it.
  int ran = 0;
  std::thread worker([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kPosts; ++i) {
      rx::MainThreadDispatcher::Post([&] { ++ran; });
      if (i % 100 == 0) std::this_thread::yield();
    }
  });
  go = true;
  // The frame limit keeps a lost post from hanging the test; the final count would then fail
  // instead.
  for (int frame = 0; frame < 100000 && ran < kPosts; ++frame) Frames(1);
  worker.join();
  Frames(1);
  EXPECT_EQ(ran, kPosts);
}

TEST_F(RxTest, WorkStillQueuedWhenTheRuntimeEndsIsDropped) {
  tugbeat::test::LogCapture log;
  bool ran = false;
  rx::MainThreadDispatcher::Post([&] { ran = true; });
  rx::MainThreadDispatcher::Post([] { throw std::runtime_error("never runs"); });
  // Ends the runtime with both actions still queued; ran shows that the next runtime did not
  // inherit the first.
  Restart();
  Frames(1);
  EXPECT_FALSE(ran);
  rx::MainThreadDispatcher::Post([] { throw std::runtime_error("posted action broke"); });
  bool after = false;
  rx::MainThreadDispatcher::Post([&] { after = true; });
  Frames(1);
  EXPECT_TRUE(log.Contains("posted action broke"));
  EXPECT_TRUE(after);  // one failing action does not stop the rest
}

}  // namespace
