/*
 * Owns the single live engine instance and drives it one frame per Step. A step advances the
 * clock, turns queued input into this frame's state, then runs starts, updates, routines, scene
 * loads, late updates and rendering, with phase hooks between them, and carries out queued
 * destruction last. The static facades at the end read and write that same state through the
 * current runtime, so one must be constructed before they are used, apart from the few that test
 * for it. Lists that callbacks may change during a walk are nulled and compacted later, or moved
 * aside first.
 */
#include "platform/engine/runtime.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "engine/guarded_call.h"
#include "engine/runtime_state.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"

namespace eng {

namespace {
Runtime* g_current = nullptr;
std::vector<std::function<void(Runtime&)>>& CreationHooks() {
  // A function-local static is built on first use, so hooks can be added during static
  // initialization, before any Runtime exists. They stay for every later runtime.
  static std::vector<std::function<void(Runtime&)>> hooks;
  return hooks;
}
}  // namespace

void Runtime::AddCreationHook(std::function<void(Runtime&)> hook) {
  CreationHooks().push_back(std::move(hook));
}

// Throws when there is no runtime, and so do the facades that go through it.
Runtime::State& detail::St() { return Runtime::Current().state(); }

Runtime& Runtime::Current() {
  if (!g_current)
    throw std::logic_error("no engine Runtime exists: make one before using the engine");
  return *g_current;
}
Runtime* Runtime::TryCurrent() { return g_current; }

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      state_(std::make_unique<State>()),
      reachability_(options_.reachability) {
  if (g_current) throw std::logic_error("only one engine Runtime may exist at a time");
  // Set this early because the steps below, and the creation hooks above all, may already ask for
  // the current runtime.
  g_current = this;
  detail::g_frameClock = &state_->clock;
  backend_ = detail::MakeHeadlessBackend();
  state_->simulatedLoadSeconds = options_.simulatedLoadSeconds;
  // The frame's lists start with room for a busy scene, so steady play never grows them.
  state_->updaters.reserve(1024);
  state_->lateUpdaters.reserve(256);
  state_->pendingStart.reserve(256);
  state_->pendingDestroy.reserve(64);
  state_->pendingDestroyComponents.reserve(64);
  state_->routines.reserve(128);
  state_->input.queue.reserve(64);
  state_->input.frameEvents.reserve(64);
  state_->input.keyEvents.reserve(64);
  state_->input.touches.reserve(16);
  if (!options_.storageDir.empty()) {
    std::error_code ec;
    // The error code keeps a failure from throwing; an existing folder is not an error.
    std::filesystem::create_directories(options_.storageDir, ec);
  }
  if (!options_.assetsDir.empty()) Resources::SetRoot(options_.assetsDir);
  PlayerPrefs::Reload();
  // Hooks come last so that they see the backend, asset root and preferences in place.
  for (auto& hook : CreationHooks()) hook(*this);
}

Runtime::~Runtime() {
  inFrame_ = false;
  // Scenes go first, while services, routines and the backend still exist for whatever their
  // teardown calls. The current pointer is cleared near the end for the same reason.
  detail::DestroyAllScenes();
  // Services go in reverse order of creation: later ones may use earlier ones.
  // One at a time from the back: a service going may still reach for another.
  while (!serviceOrder_.empty()) {
    const size_t slot = serviceOrder_.back();
    // The slot is popped before its service is destroyed. If that destructor creates another
    // service, the new slot lands at the back and the loop takes it next.
    serviceOrder_.pop_back();
    services_[slot].reset();
  }
  for (auto& r : state_->routines)
    if (r->handle) r->handle.destroy();
  state_->routines.clear();
  backend_.reset();
  g_current = nullptr;
  detail::g_frameClock = nullptr;
}

size_t Runtime::NextServiceSlot() {
  // The counter is shared by all runtimes and never goes back, so a slot number means the same in
  // each of them.
  static std::atomic<size_t> next{0};
  return next++;
}

void Runtime::AdoptService(size_t slot, std::unique_ptr<RuntimeService> service) {
  // Slots this runtime has not filled stay null: adopting slot 5 with two slots present grows the
  // list to six and leaves 2 to 4 empty.
  if (services_.size() <= slot) services_.resize(slot + 1);
  services_[slot] = std::move(service);
  serviceOrder_.push_back(slot);
}

void Runtime::SetBackend(std::unique_ptr<Backend> backend) {
  // Passing null brings the headless backend back.
  backend_ = backend ? std::move(backend) : detail::MakeHeadlessBackend();
}

AudioBackend* Runtime::audioOutput() const {
  // An output set explicitly wins over the backend's own audio.
  if (audioOutput_) return audioOutput_;
  return backend_ ? backend_->Audio() : nullptr;
}

const FrameClock& Runtime::clock() const { return state_->clock; }

int Runtime::AddPhaseHook(FramePhase phase, std::function<void(const FrameClock&)> hook) {
  int id = state_->nextHookId++;
  // An empty hook still gets an id, but its entry is flagged to be swept after the phase next
  // runs.
  if (!hook) state_->hooksGone[static_cast<int>(phase)] = true;
  state_->hooks[static_cast<int>(phase)].push_back({id, std::move(hook)});
  return id;
}

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
  // Wrapped in the lambda below, an empty function would look callable and throw when run, so it
  // is passed on as empty.
  if (!hook) return AddPhaseHook(phase, std::function<void(const FrameClock&)>());
  return AddPhaseHook(phase, [hook = std::move(hook)](const FrameClock&) { hook(); });
}

void Runtime::RemovePhaseHook(int id) {
  for (int phase = 0; phase < kFramePhaseCount; ++phase)
    for (auto& h : state_->hooks[phase])
      if (h.id == id) {
        // Only the function is cleared, because RunHooks may be walking this list by index and an
        // erase would shift the entries. Ids are unique across phases.
        h.fn = nullptr;
        state_->hooksGone[phase] = true;
      }
}

// Queuing changes no visible input state; the next Step applies the events in the order they were
// queued.
void Runtime::QueueKey(KeyCode key, bool down, double at) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.down = down;
  e.time = at;
  state_->input.queue.push_back(e);
}

void Runtime::QueuePointer(int id, Vec2 position, bool down, double at) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
  e.pointer = id;
  e.position = position;
  e.time = at;
  state_->input.queue.push_back(e);
}

void Runtime::QueueScroll(float notches, Vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.amount = notches;
  e.position = position;
  state_->input.queue.push_back(e);
}

// Carries no time, so the event is stamped with the time of the frame that handles it.
void Runtime::QueuePointerMove(int id, Vec2 position) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerMove;
  e.pointer = id;
  e.position = position;
  state_->input.queue.push_back(e);
}

namespace {
void RunHooks(Runtime::State& st, FramePhase phase) {
  auto& list = st.hooks[static_cast<int>(phase)];
  // The size is read on each pass, so a hook added to this phase by another hook runs in the same
  // frame.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].fn) list[i].fn(st.clock);
  // Swept only when a hook went: most frames remove none.
  bool& gone = st.hooksGone[static_cast<int>(phase)];
  if (!gone) return;
  gone = false;
  std::erase_if(list, [](auto& h) { return !h.fn; });
}

// Edges, scroll and event lists last one frame, while held keys and touches carry over. A time
// that is negative or ahead of the frame becomes now: with now at 10.00, a stamp of 10.02 turns
// into 10.00 and one of 9.99 is kept.
void ApplyInput(InputState& in, double now) {
  std::fill(std::begin(in.pressed), std::end(in.pressed), false);
  std::fill(std::begin(in.released), std::end(in.released), false);
  // Touches that ended last frame go away; the rest become stationary.
  std::erase_if(in.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (auto& t : in.touches) t.phase = TouchPhase::Stationary;
  in.scroll = 0;
  in.frameEvents.clear();
  in.keyEvents.clear();
  for (InputEvent& e : in.queue) {
    // Never later than the frame that handles it: that frame is when the game hears of it.
    if (e.time < 0 || e.time > now) e.time = now;
    switch (e.kind) {
      case InputEvent::Kind::Key: {
        int k = static_cast<int>(e.key);
        if (k <= 0 || k >= InputState::kKeys) break;
        // Edges are judged against the state so far: a press and release queued in one frame set
        // both pressed and released and leave held false. A repeated down on a held key adds no
        // edge and no key event.
        if (e.down && !in.held[k]) in.pressed[k] = true;
        if (!e.down && in.held[k]) in.released[k] = true;
        if (e.down != in.held[k]) in.keyEvents.push_back({e.key, e.down, e.time});
        in.held[k] = e.down;
        break;
      }
      case InputEvent::Kind::PointerDown: {
        auto it = std::find_if(in.touches.begin(), in.touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.pointer; });
        // A finger already in the list is not added again.
        if (it == in.touches.end())
          in.touches.push_back({e.pointer, e.position, TouchPhase::Began});
        break;
      }
      case InputEvent::Kind::PointerUp:
        for (auto& t : in.touches)
          if (t.fingerId == e.pointer) {
            t.position = e.position;
            // An ended touch stays for the rest of the frame so that the game can see it; the next
            // frame's sweep removes it.
            t.phase = TouchPhase::Ended;
          }
        break;
      case InputEvent::Kind::Scroll:
        in.scroll += e.amount;
        in.scrollAt = e.position;
        break;
      case InputEvent::Kind::PointerMove:
        for (auto& t : in.touches)
          if (t.fingerId == e.pointer && t.phase != TouchPhase::Ended) {
            t.position = e.position;
            // A touch that began this frame keeps that phase even if it moves, otherwise its start
            // would go unseen.
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
          }
        break;
    }
    // Events that changed nothing above are passed on as well, with their times already settled.
    in.frameEvents.push_back(e);
  }
  in.queue.clear();
}

// Closes the gaps while keeping the order, and tells each component its new index: [A, null, C]
// becomes [A, C] and C's slot goes from 2 to 1.
void Compact(std::vector<Component*>& list, bool& dirty, void (*setSlot)(Component*, int32_t)) {
  if (!dirty) return;
  size_t w = 0;
  for (size_t r = 0; r < list.size(); ++r) {
    Component* c = list[r];
    if (!c) continue;
    setSlot(c, static_cast<int32_t>(w));
    // The write index never passes the read index, so no unread entry is overwritten.
    list[w++] = c;
  }
  list.resize(w);
  dirty = false;
}

void CompactUpdaters(Runtime::State& st) {
  Compact(st.updaters, st.updatersDirty, detail::LifecycleAccess::SetUpdateSlot);
  Compact(st.lateUpdaters, st.lateUpdatersDirty, detail::LifecycleAccess::SetLateUpdateSlot);
}

}  // namespace

void Runtime::Step() { Step(options_.fixedStep); }

void Runtime::Step(double realDelta) {
  State& st = *state_;
  inFrame_ = true;
  FrameClock& clock = st.clock;
  ++clock.frame;
  clock.unscaledDeltaTime = static_cast<float>(realDelta);
  clock.unscaledTime += realDelta;
  // The cap applies before the scale and only to scaled time. With the default cap of a third of a
  // second, a real step of 0.5 at time scale 2 gives a delta of about 0.67, while unscaled time
  // moves by 0.5.
  float scaled = std::min(static_cast<float>(realDelta), st.maximumDeltaTime) * st.timeScale;
  clock.deltaTime = scaled;
  clock.time += scaled;

  if (backend_) backend_->BeginFrame();
  ApplyInput(st.input, clock.unscaledTime);
  RunHooks(st, FramePhase::Input);

  // Start everything that became live since the last frame, then Update.
  for (size_t i = 0; i < st.pendingStart.size(); ++i) {
    // The handle is null if the component was destroyed while waiting. Entries added by a Start
    // are reached in this same pass.
    Component* c = st.pendingStart[i].get();
    if (c && detail::LifecycleAccess::NeedsStart(c))
      detail::CallLoggingFailure(c, "Start", [&] { detail::LifecycleAccess::CallStart(c); });
  }
  st.pendingStart.clear();
  // The count is fixed up front, so a component that joins during this pass gets its first Update
  // next frame.
  size_t n = st.updaters.size();
  for (size_t i = 0; i < n; ++i) {
    // Components that dropped out have left a null here; compacting waits until the walk is over
    // so that the indexes hold.
    Component* c = st.updaters[i];
    if (c) detail::CallLoggingFailure(c, "Update", [&] { c->Update(); });
  }
  CompactUpdaters(st);
  RunHooks(st, FramePhase::Update);

  // Routines resume after all updates and before the late updates, so they see this frame's Update
  // results.
  detail::TickRoutines(clock);
  RunHooks(st, FramePhase::Routines);
  detail::TickSceneLoads();
  RunHooks(st, FramePhase::Timers);
  RunHooks(st, FramePhase::Physics);

  n = st.lateUpdaters.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = st.lateUpdaters[i];
    if (c) detail::CallLoggingFailure(c, "LateUpdate", [&] { c->LateUpdate(); });
  }
  CompactUpdaters(st);
  RunHooks(st, FramePhase::LateUpdate);

  RunHooks(st, FramePhase::Render);
  if (backend_) backend_->Render();

  RunHooks(st, FramePhase::EndOfFrame);
  // Queued objects live through the whole frame, its hooks and rendering included, and go only
  // here.
  detail::FlushDestroys();
  CompactUpdaters(st);
  inFrame_ = false;
}

void detail::FlushDestroys() {
  auto& st = St();
  // Destroying something may queue more, so this repeats until both lists are empty.
  while (!st.pendingDestroy.empty() || !st.pendingDestroyComponents.empty()) {
    // The batch is moved out first, since a destroy that appends would disturb the loop. Something
    // already destroyed earlier in the batch gives a null handle and is skipped.
    auto objects = std::move(st.pendingDestroy);
    st.pendingDestroy.clear();
    for (auto& h : objects)
      if (auto* go = h.get()) LifecycleAccess::DestroyNow(go);
    auto comps = std::move(st.pendingDestroyComponents);
    st.pendingDestroyComponents.clear();
    for (auto& h : comps)
      if (auto* c = h.get()) LifecycleAccess::DestroyNow(c);
  }
}

void Runtime::Quit() {
  if (quitRequested_) return;
  // Set before any handler runs, so a handler that calls Quit again returns at once.
  quitRequested_ = true;
  State& st = *state_;
  st.quitting = true;
  // Works on a copy because handlers may add or remove handlers. Such changes do not affect this
  // round.
  auto handlers = st.quittingHandlers;
  for (auto& [id, fn] : handlers)
    if (fn) fn();
  std::vector<Component*> all;
  detail::ForEachActiveObject([&](GameObject& go) {
    for (auto& c : go.components()) all.push_back(c.get());
    return true;
  });
  // Handles rather than pointers, because one component's quit callback may destroy another that
  // is still to be called.
  std::vector<Handle<Component>> handles(all.begin(), all.end());
  for (auto& h : handles)
    if (auto* c = h.get())
      detail::CallLoggingFailure(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
  // Saved after the callbacks so that preferences they change are written too.
  PlayerPrefs::Save();
  PlayerPrefs::Flush();  // the process may end right after
}

void Runtime::SetApplicationPaused(bool paused) {
  std::vector<Handle<Component>> handles;
  detail::ForEachActiveObject([&](GameObject& go) {
    // Collected before any callback runs, so callbacks can change the scene without disturbing the
    // walk.
    for (auto& c : go.components()) handles.emplace_back(c.get());
    return true;
  });
  for (auto& h : handles)
    if (auto* c = h.get())
      detail::CallLoggingFailure(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

// ---- LifecycleAccess helpers that the frame loop needs.

void detail::LifecycleAccess::CallStart(Component* c) {
  // Marked before the call, so a Start that throws is not tried again next frame.
  c->started_ = true;
  c->Start();
}
bool detail::LifecycleAccess::NeedsStart(Component* c) { return c->live_ && !c->started_; }
void detail::LifecycleAccess::SetUpdateSlot(Component* c, int32_t slot) { c->updateSlot_ = slot; }
void detail::LifecycleAccess::SetLateUpdateSlot(Component* c, int32_t slot) {
  c->lateUpdateSlot_ = slot;
}
void detail::LifecycleAccess::RefreshTree(GameObject& go) {
  // An object's own components are refreshed before its children's. Walking by index allows for
  // components or children being appended on the way.
  for (size_t i = 0; i < go.components_.size(); ++i) go.components_[i]->RefreshLive();
  for (size_t i = 0; i < go.children_.size(); ++i) RefreshTree(*go.children_[i]);
}
std::vector<std::unique_ptr<GameObject>>& detail::LifecycleAccess::Roots(Scene& s) {
  return s.roots_;
}
void detail::LifecycleAccess::SetLoaded(Scene& s, bool loaded) { s.loaded_ = loaded; }

void detail::BeginBuild() { ++St().buildDepth; }

void detail::EndBuild() {
  auto& st = St();
  // Builds nest, and only the outermost end releases the held objects: from depth 2 this returns
  // at 1, and the next call goes on at 0.
  if (--st.buildDepth > 0) return;
  // Taken out of the state first, because the refresh below may run code that starts a build of
  // its own and fills the list again.
  auto built = std::move(st.built);
  st.built.clear();
  for (auto& h : built)
    if (auto* go = h.get()) LifecycleAccess::RefreshTree(*go);
}

// ---- Static facades.

const FrameClock* detail::g_frameClock = nullptr;
void detail::NoRuntime() {
  Runtime::Current();  // throws: there is none
  // Reached only if a runtime does exist, so that the function never returns to its caller.
  std::terminate();
}
float Time::timeScale() { return detail::St().timeScale; }
// Negative scales become 0, which stops scaled time while unscaled time runs on.
void Time::setTimeScale(float scale) { detail::St().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return detail::St().clock.frame; }

std::string Application::persistentDataPath() { return Runtime::Current().options().storageDir; }
// Answers false without a runtime, where isQuitting would throw.
bool Application::isPlaying() { return Runtime::TryCurrent() && !detail::St().quitting; }
int Application::targetFrameRate() { return detail::St().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { detail::St().targetFrameRate = fps; }
NetworkReachability Application::internetReachability() {
  return Runtime::Current().reachability();
}
void Application::Quit() { Runtime::Current().Quit(); }
bool Application::isQuitting() { return detail::St().quitting; }
int Application::AddQuittingHandler(std::function<void()> handler) {
  auto& st = detail::St();
  // Shares its counter with the phase hooks, so ids are not consecutive within either group.
  int id = st.nextHookId++;
  st.quittingHandlers.emplace_back(id, std::move(handler));
  return id;
}
void Application::RemoveQuittingHandler(int id) {
  std::erase_if(detail::St().quittingHandlers, [&](auto& p) { return p.first == id; });
}

int Screen::width() { return Runtime::Current().options().screenWidth; }
int Screen::height() { return Runtime::Current().options().screenHeight; }
int Screen::sleepTimeout() { return detail::St().sleepTimeout; }
void Screen::setSleepTimeout(int value) { detail::St().sleepTimeout = value; }

namespace {
int KeyIndex(KeyCode key) {
  int k = static_cast<int>(key);
  // Keys out of range map to index 0. ApplyInput never sets that entry, so asking for such a key
  // gives false.
  return k > 0 && k < InputState::kKeys ? k : 0;
}
}  // namespace
bool Input::GetKey(KeyCode key) { return detail::St().input.held[KeyIndex(key)]; }
bool Input::GetKeyDown(KeyCode key) { return detail::St().input.pressed[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return detail::St().input.released[KeyIndex(key)]; }
const std::vector<KeyEvent>& Input::keyEvents() { return detail::St().input.keyEvents; }
double Input::eventTime() {
  const auto& st = detail::St();
  // While a pointer event is being dispatched this is that event's own time, otherwise the frame's
  // unscaled time.
  return st.input.eventTime >= 0 ? st.input.eventTime : st.clock.unscaledTime;
}
int Input::touchCount() { return static_cast<int>(detail::St().input.touches.size()); }
// An index out of range throws, a negative one included, since it converts to a huge unsigned
// value.
Touch Input::GetTouch(int index) { return detail::St().input.touches.at(index); }
const std::vector<Touch>& Input::touches() { return detail::St().input.touches; }
float Input::scrollDelta() { return detail::St().input.scroll; }
Vec2 Input::scrollPosition() { return detail::St().input.scrollAt; }

}  // namespace eng
