// Building the frame's draw list for a busy gameplay screen (200 world sprites, 130 UI items).
// Goal: no allocation per build once warm.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "alloc_counter.h"
#include "engine/render_list.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui.h"

namespace {

using namespace eng;

// Times DrawList::Build on a scene that does not change between builds, and reports the item count
// and the allocations per build beside the time.
void BM_DrawListBuild(benchmark::State& state) {
  auto storage = std::filesystem::temp_directory_path() / "tugbeat-render-bench";
  RuntimeOptions options;
  options.storageDir = storage.string();
  auto runtime = std::make_unique<Runtime>(options);
  SortingLayers::Set({"Background", "Default", "Characters", "Arrows"});
  auto sprite = std::make_shared<Sprite>();
  sprite->pixelWidth = sprite->pixelHeight = 128;

  auto* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  // World: a stage and 200 arrow heads and tails across four layers.
  auto* world = GameObject::Create("world");
  const char* layers[] = {"Background", "Default", "Characters", "Arrows"};
  for (int i = 0; i < 200; ++i) {
    auto* r = GameObject::Create("s" + std::to_string(i), world)->AddComponent<SpriteRenderer>();
    r->sprite = sprite;
    // Layer and order both depend on i, so sprite 1 gets Default with order 7 and sprite 3 gets
    // Arrows with order 1. The pairs repeat every 20 sprites, so each pair is shared by ten
    // sprites and the scene contains ties.
    r->sortingLayerName = layers[i % 4];
    r->sortingOrder = (i * 7) % 20;
    r->transform().localPosition = {i * 0.01f, i * 0.02f, 0};
  }
  // Screen: a canvas of 100 images and 30 texts, three levels deep.
  auto* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  for (int p = 0; p < 10; ++p) {
    auto* panel = GameObject::Create("panel", canvas);
    // The panel's own image counts too: 10 panels and 90 children make the 100 images.
    panel->AddComponent<Image>()->transform().StretchToParent();
    for (int i = 0; i < 9; ++i) {
      auto* img = GameObject::Create("img", panel)->AddComponent<Image>();
      img->sprite = sprite;
      // True for i = 0, 3 and 6, which gives three texts per panel and 30 in all.
      if (i % 3 == 0)
        GameObject::Create("txt", &img->gameObject())->AddComponent<Text>()->text = "123";
    }
  }

  DrawList list;
  // This build stays outside the count, so that first-time allocations do not show up in the warm
  // figure.
  list.Build();
  constexpr int kCounted = 1000;
  tugbeat::bench::AllocationScope allocations;
  // Counted apart from the timed loop, so the benchmark library's own work stays out of the
  // figure. 500 allocations over these 1000 builds would be reported as 0.5.
  for (int i = 0; i < kCounted; ++i) list.Build();
  double allocsPerBuild = static_cast<double>(allocations.Count()) / kCounted;

  for (auto _ : state) {
    list.Build();
    benchmark::DoNotOptimize(list.items().data());
  }
  state.counters["items"] = static_cast<double>(list.items().size());
  state.counters["allocs_per_build"] = allocsPerBuild;
  // The runtime was given this directory as its storage, so it is destroyed before the directory
  // is removed.
  runtime.reset();
  std::filesystem::remove_all(storage);
}
BENCHMARK(BM_DrawListBuild);

}  // namespace
