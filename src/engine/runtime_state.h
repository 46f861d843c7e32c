#pragma once
// Engine internals shared by the core's translation units. Not for game code.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/input.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene.h"

namespace eng {

// One started coroutine. The entry can outlive its coroutine: once finished is set the handle is
// null, and the entry waits for the end of a tick to be erased.
struct RoutineEntry {
  RoutineId id;
  std::coroutine_handle<Routine::promise_type> handle;
  Handle<Component> owner;
  // Tells a routine that never had an owner from one whose owner was destroyed, since the handle
  // reads null in both cases.
  bool owned = false;
  bool running = false;
  // Set when a routine is stopped while it is executing. Resume finishes it after it suspends.
  bool stopRequested = false;
  bool finished = false;
  RoutineId parent;
  // The frame of the latest suspension. The routine may resume only in a later one.
  int64_t suspendFrame = 0;
};

struct PendingLoad {
  std::string name;
  LoadSceneMode mode;
  std::shared_ptr<AsyncOperation> op;
  double elapsed = 0;
  bool unload = false;
};

struct InputEvent {
  enum class Kind { Key, PointerDown, PointerUp, PointerMove, Scroll } kind = Kind::Key;
  KeyCode key = KeyCode::None;
  bool down = false;
  int pointer = 0;
  Vec2 position;
  float amount = 0;  // wheel notches, away from the player positive
  double time = -1;  // real time it happened; below 0: at the start of the frame handling it
};

struct InputState {
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  bool held[kKeys] = {};
  bool pressed[kKeys] = {};
  bool released[kKeys] = {};
  std::vector<Touch> touches;
  float scroll = 0;  // wheel notches this frame
  Vec2 scrollAt;
  std::vector<InputEvent> queue;
  std::vector<InputEvent> frameEvents;  // what arrived this frame, for the UI event system
  std::vector<KeyEvent> keyEvents;      // this frame's key changes, stamped
  double eventTime = -1;                // the pointer event being dispatched, if any
};

struct Runtime::State {
  // Clocks.
  FrameClock clock;
  float timeScale = 1;
  // Caps the real delta before scaling, so a long stall does not become one huge step of game
  // time.
  float maximumDeltaTime = 1.0f / 3.0f;
  int targetFrameRate = -1;
  int sleepTimeout = -2;
  bool quitting = false;
  std::vector<std::pair<int, std::function<void()>>> quittingHandlers;

  // Lifecycle bookkeeping.
  // The live components with an Update, and those with a LateUpdate, each in the order they
  // became live; a gone one leaves a null until the list is compacted.
  std::vector<Component*> updaters;
  std::vector<Component*> lateUpdaters;
  bool updatersDirty = false;
  bool lateUpdatersDirty = false;
  std::vector<Handle<Component>> pendingStart;
  std::vector<Handle<GameObject>> pendingDestroy;
  std::vector<Handle<Component>> pendingDestroyComponents;
  // Counts nested builds. Objects wait in built until it returns to 0.
  int buildDepth = 0;
  std::vector<Handle<GameObject>> built;

  // Routines.
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  // Does not own its entries, and holds just the unfinished ones.
  std::unordered_map<uint64_t, RoutineEntry*> routineById;
  // Ids are not reused, so an old id cannot stop a newer routine by mistake.
  uint64_t nextRoutineId = 1;
  // The routine being resumed now, or null outside a resume. StartChild takes the parent from it.
  RoutineEntry* currentRoutine = nullptr;

  // Scenes.
  std::vector<std::unique_ptr<Scene>> scenes;
  std::unique_ptr<Scene> persistent;
  Scene* activeScene = nullptr;
  Scene* buildScene = nullptr;
  bool firstSceneLoaded = false;
  std::vector<PendingLoad> pendingLoads;
  float simulatedLoadSeconds = 1.0f;

  // Hooks.
  struct Hook {
    int id;
    std::function<void(const FrameClock&)> fn;
  };
  std::vector<Hook> hooks[kFramePhaseCount];
  bool hooksGone[kFramePhaseCount] = {};  // a list holds removed hooks to sweep out
  int nextHookId = 1;

  InputState input;
};

namespace detail {
/// The core's back door into objects' private lifecycle state.
struct LifecycleAccess {
  static void DisableForDestroy(Component* c);
  static void DestroyCallbacks(GameObject& go);
  static void DestroyNow(GameObject* object);
  static void DestroyNow(Component* component);
  static void CallStart(Component* c);
  static bool NeedsStart(Component* c);
  static void SetUpdateSlot(Component* c, int32_t slot);
  static void SetLateUpdateSlot(Component* c, int32_t slot);
  /// Adds a component that became live to the frame's lists it belongs on.
  static void List(Component* c);
  /// Takes it off them (it went out of play).
  static void Unlist(Component* c);
  static void RefreshTree(GameObject& go);
  static std::vector<std::unique_ptr<GameObject>>& Roots(Scene& s);
  static void SetLoaded(Scene& s, bool loaded);
};

Runtime::State& St();
void StopRoutinesOwnedBy(Component* owner);
void TickRoutines(const FrameClock& clock);
/// The backend every runtime starts with (engine/headless/).
std::unique_ptr<Backend> MakeHeadlessBackend();
void TickSceneLoads();
void FlushDestroys();
// Each call needs a matching EndBuild, even when the build fails, or built objects are never
// refreshed.
void BeginBuild();
void EndBuild();
Scene& SceneForNewRoot();
Scene& PersistentScene();
void DestroyAllScenes();
}  // namespace detail

}  // namespace eng
