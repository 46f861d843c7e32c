/*
 * Loads scenes by running a builder registered under a name, and unloads them by destroying their
 * roots. Direct loads go straight to LoadNow, while asynchronous loads and unloads wait in a list
 * that TickSceneLoads works through. Builders and start-up hooks are shared by the process; the
 * scene list, the active scene and the event handlers belong to the current Runtime. While a
 * builder runs, the build scene is set, and that is where new roots go.
 */
#include <algorithm>
#include <map>

#include "engine/runtime_state.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"

namespace eng {

namespace {
// Builders and start-up hooks are registered once per process; each Runtime uses them.
std::map<std::string, SceneManager::Builder, std::less<>>& Builders() {
  static std::map<std::string, SceneManager::Builder, std::less<>> builders;
  return builders;
}
std::vector<std::function<void()>>& StartupHooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}
struct SceneEvents : RuntimeService {
  std::vector<std::pair<int, std::function<void(Scene&)>>> unloaded, loaded;
  int nextId = 1;
};
SceneEvents& Events() { return Runtime::Current().Service<SceneEvents>(); }

void RunStartupHooks(Runtime::State& st) {
  // The flag goes up before the hooks run, so a hook that loads a scene itself doesn't start them
  // all over again.
  if (st.firstSceneLoaded) return;
  st.firstSceneLoaded = true;
  for (auto& hook : StartupHooks()) hook();
}

void Unload(Runtime::State& st, Scene* scene) {
  auto& roots = detail::LifecycleAccess::Roots(*scene);
  // Destroy from the last root back, like a stack unwinding.
  while (!roots.empty()) detail::LifecycleAccess::DestroyNow(roots.back().get());
  detail::LifecycleAccess::SetLoaded(*scene, false);
  auto it =
      std::find_if(st.scenes.begin(), st.scenes.end(), [&](auto& p) { return p.get() == scene; });
  // Ownership moves to a local so the scene has left the list but still exists while the handlers
  // get a reference to it; it is freed on return.
  std::unique_ptr<Scene> owned = std::move(*it);
  st.scenes.erase(it);
  if (st.activeScene == scene)
    st.activeScene = st.scenes.empty() ? nullptr : st.scenes.front().get();
  // Iterates over a copy, so a handler may add or remove handlers. One removed during this pass is
  // still called in it.
  auto handlers = Events().unloaded;
  for (auto& [id, fn] : handlers) fn(*owned);
}

void LoadNow(std::string_view name, LoadSceneMode mode) {
  auto& st = detail::St();
  auto it = Builders().find(name);
  // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
  // were.
  if (it == Builders().end()) {
    Debug::LogError("Scene '" + std::string(name) +
                    "' couldn't be loaded because it has not been added");
    return;
  }
  for (const auto& loaded : st.scenes)
    if (loaded.get() == st.buildScene && loaded->name() == name) {
      detail::ReportMisuse("scene '" + std::string(name) +
                           "' was loaded again from its own builder");
      return;
    }
  RunStartupHooks(st);
  if (mode == LoadSceneMode::Single)
    while (!st.scenes.empty()) Unload(st, st.scenes.back().get());
  st.scenes.push_back(std::make_unique<Scene>(std::string(name)));
  Scene* scene = st.scenes.back().get();
  detail::LifecycleAccess::SetLoaded(*scene, true);
  // An additive load takes over as the active scene only when there is none.
  if (mode == LoadSceneMode::Single || !st.activeScene) st.activeScene = scene;
  // Builders can nest: one that loads another scene gets its own scene back as the target for new
  // roots afterwards.
  Scene* previousBuild = st.buildScene;
  st.buildScene = scene;
  detail::BeginBuild();
  // A builder that throws a standard exception leaves its scene loaded with whatever it had made
  // so far, and the loaded handlers still run.
  try {
    it->second();
  } catch (const std::exception& e) {
    Debug::LogError("Building scene '" + std::string(name) + "' failed: " + e.what());
  }
  st.buildScene = previousBuild;
  detail::EndBuild();
  auto handlers = Events().loaded;
  for (auto& [id, fn] : handlers) fn(*scene);
}
}  // namespace

GameObject* Scene::Root(std::string_view name) const {
  for (auto& r : roots_)
    if (r->name() == name) return r.get();
  return nullptr;
}

// Picks the scene being built, then the active one, and otherwise makes an empty scene so that a
// root has somewhere to live.
Scene& detail::SceneForNewRoot() {
  auto& st = St();
  if (st.buildScene) return *st.buildScene;
  if (!st.activeScene) {
    st.scenes.push_back(std::make_unique<Scene>("Untitled"));
    st.activeScene = st.scenes.back().get();
    LifecycleAccess::SetLoaded(*st.activeScene, true);
  }
  return *st.activeScene;
}

// Kept apart from the scene list, so single-mode loads don't unload it and sceneCount doesn't
// include it.
Scene& detail::PersistentScene() {
  auto& st = St();
  if (!st.persistent) {
    st.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    LifecycleAccess::SetLoaded(*st.persistent, true);
  }
  return *st.persistent;
}

// Unlike Unload, this raises no unloaded events. The persistent scene goes last, after the objects
// of the ordinary scenes.
void detail::DestroyAllScenes() {
  auto& st = St();
  while (!st.scenes.empty()) {
    auto& roots = LifecycleAccess::Roots(*st.scenes.back());
    while (!roots.empty()) LifecycleAccess::DestroyNow(roots.back().get());
    st.scenes.pop_back();
  }
  if (st.persistent) {
    auto& roots = LifecycleAccess::Roots(*st.persistent);
    while (!roots.empty()) LifecycleAccess::DestroyNow(roots.back().get());
    st.persistent.reset();
  }
  st.activeScene = nullptr;
}

void detail::TickSceneLoads() {
  auto& st = St();
  // Walks by index because a builder or handler may queue another load, which can reallocate the
  // list.
  for (size_t i = 0; i < st.pendingLoads.size(); ++i) {
    PendingLoad& load = st.pendingLoads[i];
    if (load.op->isDone()) continue;
    if (load.unload) {
      if (Scene* s = SceneManager::GetSceneByName(load.name)) Unload(st, s);
      st.pendingLoads[i].op->Complete();
      continue;
    }
    load.elapsed += st.clock.unscaledDeltaTime;
    // The floor avoids dividing by zero when the simulated time is 0. With 0.5 seconds set, 0.25
    // elapsed gives progress 0.45 and 0.5 gives 0.9, where it stays until activation is allowed.
    float seconds = std::max(st.simulatedLoadSeconds, 1e-6f);
    float progress = std::min(0.9f, static_cast<float>(load.elapsed / seconds) * 0.9f);
    load.op->SetProgress(progress);
    if (progress >= 0.9f && load.op->allowSceneActivation) {
      // Copied out because LoadNow can grow the list and leave the reference dangling.
      auto op = load.op;
      std::string name = load.name;
      LoadSceneMode mode = load.mode;
      LoadNow(name, mode);
      op->Complete();
    }
  }
  // Finished entries are removed only after the walk, so indices stay valid during it.
  std::erase_if(st.pendingLoads, [](auto& l) { return l.op->isDone(); });
}

void SceneManager::RegisterScene(std::string name, Builder build) {
  // Registering a name again replaces its builder.
  Builders()[std::move(name)] = std::move(build);
}
bool SceneManager::HasScene(std::string_view name) { return Builders().contains(name); }
void SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { LoadNow(name, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name,
                                                             LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  if (!HasScene(name)) {
    Debug::LogError("Scene '" + std::string(name) +
                    "' couldn't be loaded because it has not been added");
    // The caller gets an operation that is already done rather than null, and nothing is queued.
    op->Complete();
    return op;
  }
  detail::St().pendingLoads.push_back({std::string(name), mode, op});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  // The mode is only a filler here, as unloads don't read it. The operation completes on the next
  // tick even if no scene has that name.
  PendingLoad load{std::string(name), LoadSceneMode::Single, op};
  load.unload = true;
  detail::St().pendingLoads.push_back(std::move(load));
  return op;
}

int SceneManager::sceneCount() { return static_cast<int>(detail::St().scenes.size()); }
Scene* SceneManager::GetSceneAt(int index) {
  auto& s = detail::St().scenes;
  return index >= 0 && index < static_cast<int>(s.size()) ? s[index].get() : nullptr;
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : detail::St().scenes)
    if (s->name() == name) return s.get();
  return nullptr;
}
Scene* SceneManager::GetActiveScene() { return detail::St().activeScene; }

int SceneManager::AddSceneUnloaded(std::function<void(Scene&)> handler) {
  auto& ev = Events();
  ev.unloaded.emplace_back(ev.nextId, std::move(handler));
  // Both handler lists draw on one counter, so an id is never shared between a loaded and an
  // unloaded handler.
  return ev.nextId++;
}
void SceneManager::RemoveSceneUnloaded(int id) {
  std::erase_if(Events().unloaded, [&](auto& p) { return p.first == id; });
}
int SceneManager::AddSceneLoaded(std::function<void(Scene&)> handler) {
  auto& ev = Events();
  ev.loaded.emplace_back(ev.nextId, std::move(handler));
  return ev.nextId++;
}
void SceneManager::RemoveSceneLoaded(int id) {
  std::erase_if(Events().loaded, [&](auto& p) { return p.first == id; });
}
void SceneManager::RegisterBeforeFirstSceneLoad(std::function<void()> hook) {
  // A hook added after a Runtime's first load doesn't run for that Runtime.
  StartupHooks().push_back(std::move(hook));
}
void SceneManager::SetSimulatedLoadSeconds(float seconds) {
  detail::St().simulatedLoadSeconds = seconds;
}

}  // namespace eng
