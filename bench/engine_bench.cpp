// Engine frame cost and pool allocations.
//
//   tugbeat_bench --benchmark_filter='EngineFrame|PoolSpawn' --benchmark_repetitions=5
//                 --benchmark_report_aggregates_only
//
// EngineFrame: one frame of a battle-sized scene (358 objects): 200 components with a per-frame
// step, 50 running tweens, and 100 hit boxes moving down 8 lanes through a target each (contacts
// begin and end every few frames). Goal: at least 200,000 frames/s on one core (220,000 for a
// margin on a noisy machine), no allocation per frame.
// EngineFrameScaled/N: the same mix grown or shrunk to about N objects (100, 1,000, 10,000),
// the lanes with it. Goal: the cost linear in the objects; scripts/bench.sh prints the cost per
// object at each size, which should stay within 2x of the smallest (a large scene outgrows the
// caches, it must not do more work per object).
// PoolSpawnDespawn: taking and returning pooled arrows after warm-up. Goal: 0 allocations.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"
#include "platform/engine/time.h"
#include "platform/pool.h"
#include "platform/tween.h"

namespace {

using namespace eng;

constexpr int kArrowLayer = 8;
constexpr int kTargetLayer = 9;

class Stepper : public Component {
 public:
  float speed = 1, value = 0;
  void Update() override {
    value += speed * Time::deltaTime();
    if (value > 1) value -= 1;
  }
};

// Scrolls its hit box down a lane through the target row and wraps back to the top.
class Mover : public Component {
 public:
  float speed = 4;
  void Update() override {
    Vec3& p = transform().localPosition;
    p.y -= speed * Time::deltaTime();
    if (p.y < -6) p.y += 12;
  }
};

class Target : public Component {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter2D(BoxCollider2D&) override { ++enters; }
  void OnTriggerExit2D(BoxCollider2D&) override { ++exits; }
};

/// A headless runtime with its own scratch storage.
class BenchRuntime {
 public:
  BenchRuntime() {
    static int counter = 0;
    dir_ = (std::filesystem::temp_directory_path() /
            ("tugbeat-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
               .string();
    RuntimeOptions options;
    options.storageDir = dir_;
    runtime_ = std::make_unique<Runtime>(options);
  }
  ~BenchRuntime() {
    runtime_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Runtime& operator*() { return *runtime_; }
  Runtime* operator->() { return runtime_.get(); }

 private:
  std::string dir_;
  std::unique_ptr<Runtime> runtime_;
};

/// How many of each kind of object a scene holds; lanes hold one target each.
struct SceneSize {
  int steppers = 200, lanes = 8, arrows = 100, tweens = 50;
  int objects() const { return steppers + lanes + arrows + tweens; }
  /// The battle scene's mix, grown or shrunk to about `count` objects (the lanes with it, so
  /// each target meets as many arrows as in the battle).
  static SceneSize Scaled(int count) {
    const SceneSize battle;
    const double k = static_cast<double>(count) / battle.objects();
    auto part = [&](int n) { return std::max(1, static_cast<int>(std::lround(n * k))); };
    return {part(battle.steppers), part(battle.lanes), part(battle.arrows), part(battle.tweens)};
  }
};

std::vector<Target*> BuildBattleScene(const SceneSize& size = {}) {
  std::vector<Target*> targets;
  Physics2D::IgnoreLayerCollision(kArrowLayer, kArrowLayer);
  Physics2D::IgnoreLayerCollision(kTargetLayer, kTargetLayer);
  auto* root = GameObject::Create("Stage");
  for (int i = 0; i < size.steppers; ++i) {
    auto* s = GameObject::Create("step" + std::to_string(i), root)->AddComponent<Stepper>();
    s->speed = 0.5f + static_cast<float>(i % 7) * 0.1f;
  }
  const float firstLane = -static_cast<float>(size.lanes - 1) / 2;
  for (int i = 0; i < size.lanes; ++i) {
    auto* go = GameObject::Create("target" + std::to_string(i), root);
    go->layer = kTargetLayer;
    go->transform().localPosition = {firstLane + static_cast<float>(i), 0, 0};
    go->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
    targets.push_back(go->AddComponent<Target>());
  }
  for (int i = 0; i < size.arrows; ++i) {
    auto* go = GameObject::Create("arrow" + std::to_string(i), root);
    go->layer = kArrowLayer;
    go->transform().localPosition = {firstLane + static_cast<float>(i % size.lanes),
                                     -6 + 12.0f * static_cast<float>(i) / size.arrows, 0};
    go->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
    go->AddComponent<Mover>()->speed = 3 + static_cast<float>(i % 5);
  }
  const tween::Ease eases[] = {tween::Ease::Linear, tween::Ease::OutQuad, tween::Ease::InOutSine,
                               tween::Ease::OutBack, tween::Ease::OutBounce};
  for (int i = 0; i < size.tweens; ++i) {
    auto* go = GameObject::Create("fx" + std::to_string(i), root);
    Transform& t = go->transform();
    float seconds = 0.3f + 0.01f * static_cast<float>(i % 50);
    tween::Tween tw;
    switch (i % 3) {
      case 0:
        tw = tween::LocalMoveY(t, 2, seconds);
        break;
      case 1:
        tw = tween::Scale(t, 1.5f, seconds);
        break;
      default:
        tw = tween::Fade(*go->AddComponent<SpriteRenderer>(), 0, seconds);
        break;
    }
    tw.SetEase(eases[i % 5]).SetLoops(-1, tween::LoopType::Yoyo);  // running all along
  }
  return targets;
}

/// Runs the scene: warm-up, then 1000 frames counted for allocations and contacts, then the
/// timed frames. Returns false (the state skipped) when the scene does not run as built.
bool RunEngineFrames(benchmark::State& state, const SceneSize& size) {
  BenchRuntime runtime;
  std::vector<Target*> targets = BuildBattleScene(size);
  for (int i = 0; i < 240; ++i) runtime->Step();  // starts, contacts, grown buffers
  if (tween::ActiveCount() != size.tweens) {
    state.SkipWithError("the tweens should still be running");
    return false;
  }

  // Counted apart from the timed loop, which allocates for its own bookkeeping.
  constexpr int kCounted = 1000;
  auto enters = [&] {
    int sum = 0;
    for (Target* t : targets) sum += t->enters;
    return sum;
  };
  const int entersBefore = enters();
  tugbeat::bench::AllocationScope allocations;
  for (int i = 0; i < kCounted; ++i) runtime->Step();
  const double allocsPerFrame = static_cast<double>(allocations.Count()) / kCounted;
  const double contactsPerFrame = static_cast<double>(enters() - entersBefore) / kCounted;
  if (contactsPerFrame == 0) {
    state.SkipWithError("the arrows should keep meeting targets");
    return false;
  }

  for (auto _ : state) runtime->Step();
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_per_second"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = allocsPerFrame;
  state.counters["tweens"] = tween::ActiveCount();
  state.counters["contact_begins_per_frame"] = contactsPerFrame;
  state.counters["objects"] = size.objects();
  return true;
}

void BM_EngineFrame(benchmark::State& state) { RunEngineFrames(state, SceneSize{}); }
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

void BM_EngineFrameScaled(benchmark::State& state) {
  const SceneSize size = SceneSize::Scaled(static_cast<int>(state.range(0)));
  RunEngineFrames(state, size);  // scripts/bench.sh divides the frame's time by "objects"
}
BENCHMARK(BM_EngineFrameScaled)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each frame returns the arrows of the previous frame and takes a new batch, as the note
// spawner and the judges do during a song.
class Spawner : public Component {
 public:
  static constexpr int kBatch = 16;
  const Prefab* prefab = nullptr;
  GameObject* lanes[4] = {};
  std::vector<GameObject*> out;
  int64_t spawns = 0;
  void Awake() override { out.reserve(kBatch); }
  void Update() override {
    for (GameObject* go : out) ObjectPool::Despawn(go);
    out.clear();
    for (int i = 0; i < kBatch; ++i) out.push_back(ObjectPool::Spawn(*prefab, lanes[i % 4]));
    spawns += kBatch;
  }
};

void BM_PoolSpawnDespawn(benchmark::State& state) {
  BenchRuntime runtime;
  Prefab arrow;
  arrow.name = "Arrow";
  arrow.build = [](GameObject* parent) {
    auto* go = GameObject::Create("Arrow", parent);
    go->layer = kArrowLayer;
    go->AddComponent<BoxCollider2D>();
    go->AddComponent<Mover>();
    GameObject::Create("Head", go)->AddComponent<SpriteRenderer>();
    GameObject::Create("Trail", go)->AddComponent<SpriteRenderer>();
    return go;
  };
  Physics2D::IgnoreLayerCollision(kArrowLayer, kArrowLayer);  // arrows only meet targets
  auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
  spawner->prefab = &arrow;
  for (auto*& lane : spawner->lanes) lane = GameObject::Create("lane");
  for (int i = 0; i < 60; ++i) runtime->Step();  // warm-up: the pool holds all it will need

  // Counted apart from the timed loop, which allocates for its own bookkeeping.
  constexpr int kCounted = 1000;
  int64_t before = spawner->spawns;
  tugbeat::bench::AllocationScope allocations;
  for (int i = 0; i < kCounted; ++i) runtime->Step();
  const double allocsPerSpawn =
      static_cast<double>(allocations.Count()) / static_cast<double>(spawner->spawns - before);

  before = spawner->spawns;
  for (auto _ : state) runtime->Step();
  state.counters["spawns_per_second"] = benchmark::Counter(
      static_cast<double>(spawner->spawns - before), benchmark::Counter::kIsRate);
  state.counters["allocs_per_spawn"] = allocsPerSpawn;
}
BENCHMARK(BM_PoolSpawnDespawn)->Unit(benchmark::kMicrosecond);

}  // namespace
