// Trigger contacts at gameplay scale: 100 arrows falling through 8 lane targets, layers set
// as in a battle (arrows meet targets only). Goal: over 50,000 frames/s, no allocation per
// frame once warm.
//
//   tugbeat_bench --benchmark_filter=PhysicsStep --benchmark_repetitions=5
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "alloc_counter.h"
#include "platform/engine/object.h"
#include "platform/engine/physics.h"
#include "platform/engine/runtime.h"

namespace {

using namespace eng;

constexpr int kArrowLayer = 9, kTargetLayer = 8;

struct Contacts : Component {
  int64_t begins = 0, ends = 0;
  void OnTriggerEnter2D(BoxCollider2D&) override { ++begins; }
  void OnTriggerExit2D(BoxCollider2D&) override { ++ends; }
};

// Falls down its lane and starts over at the top, so contacts keep beginning and ending.
struct Falling : Component {
  float speed = 0;
  void Update() override {
    Vec3& p = transform().localPosition;
    p.y -= speed;
    if (p.y < -10) p.y += 20;
  }
};

void BM_PhysicsStep100ArrowsAgainst8Targets(benchmark::State& state) {
  auto storage = std::filesystem::temp_directory_path() / "tugbeat-physics-bench";
  RuntimeOptions options;
  options.storageDir = storage.string();
  auto runtime = std::make_unique<Runtime>(options);
  for (int layer = 0; layer < 32; ++layer)
    if (layer != kTargetLayer) Physics2D::IgnoreLayerCollision(kArrowLayer, layer);
  Physics2D::IgnoreLayerCollision(kTargetLayer, kTargetLayer);

  // The gameplay tree: content / lane containers / arrows, and two rows of four targets.
  auto* content = GameObject::Create("content");
  content->transform().localPosition = {1, 0, 0};
  Contacts* counter = nullptr;
  for (int row = 0; row < 2; ++row)
    for (int lane = 0; lane < 4; ++lane) {
      auto* target = GameObject::Create("target", content);
      target->layer = kTargetLayer;
      target->transform().localPosition = {lane * 1.2f - 1.8f, row == 0 ? 3.5f : -3.5f, 0};
      target->AddComponent<BoxCollider2D>()->size = {1, 0.8f};
      counter = target->AddComponent<Contacts>();
    }
  for (int lane = 0; lane < 4; ++lane) {
    auto* container = GameObject::Create("lane", content);
    container->transform().localPosition = {lane * 1.2f - 1.8f, 0, 0};
    for (int i = 0; i < 25; ++i) {
      auto* arrow = GameObject::Create("arrow", container);
      arrow->layer = kArrowLayer;
      arrow->transform().localPosition = {0, -10 + i * 0.8f, 0};
      arrow->transform().localScale = {0.7f, 0.7f, 1};
      arrow->AddComponent<BoxCollider2D>()->size = {1.25f, 1.25f};
      arrow->AddComponent<Falling>()->speed = 0.05f + 0.01f * lane;
    }
  }
  for (int i = 0; i < 600; ++i) runtime->Step();  // warm up: every vector at its working size

  // Counted apart from the timed loop, which allocates for its own bookkeeping.
  constexpr int kCounted = 1000;
  tugbeat::bench::AllocationScope allocations;
  int64_t beginsBefore = counter->begins;
  for (int i = 0; i < kCounted; ++i) runtime->Step();
  double allocsPerFrame = static_cast<double>(allocations.Count()) / kCounted;
  if (counter->begins == beginsBefore)
    state.SkipWithError("the arrows should keep meeting targets");

  for (auto _ : state) runtime->Step();
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = allocsPerFrame;
  runtime.reset();
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_PhysicsStep100ArrowsAgainst8Targets);

}  // namespace
