/*
 * Runs coroutines as routines on the frame clock. Starting one runs it at once up to its first
 * suspension; after that TickRoutines, called once per frame, resumes each routine whose stored
 * wait is over. The list in the runtime state owns the entries and the id map finds those still
 * alive. Finishing removes the id and destroys the coroutine at once, but the entry stays in the
 * list until the end of a tick, so that indexes and references hold during the walk.
 */
#include <algorithm>

#include "engine/runtime_state.h"
#include "platform/engine/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

namespace eng {

void AsyncOperation::OnCompleted(std::function<void()> callback) {
  if (done_) {
    callback();
    return;
  }
  completed_.push_back(std::move(callback));
}

void AsyncOperation::Complete() {
  // Completing twice is harmless: callbacks run once. Because done_ is set before they run, a
  // callback registered from inside another runs immediately instead of being stored.
  if (done_) return;
  done_ = true;
  progress_ = 1;
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& cb : callbacks) cb();
}

void Routine::promise_type::unhandled_exception() {
  try {
    // This runs while the exception is being handled, so a bare throw raises it again for sorting
    // by type. The error is logged and goes no further.
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine failed with an unknown error");
  }
}

namespace detail {

FrameWait MakeFrameWait() { return {Time::frameCount()}; }
TimeWait MakeTimeWait(float seconds, bool real) {
  // A 3 second wait made at time 2 ends at 5. The scaled clock stops when the time scale is 0; the
  // real one does not.
  return {(real ? Time::unscaledTime() : Time::time()) + seconds, real};
}

namespace {

void Finish(Runtime::State& st, RoutineEntry& e) {
  if (e.finished) return;
  e.finished = true;
  // Dropping the id is what makes IsRunning false and releases routines waiting for this one.
  st.routineById.erase(e.id.value);
  if (e.handle) {
    e.handle.destroy();
    e.handle = nullptr;
  }
}

void StopEntry(Runtime::State& st, RoutineEntry& e) {
  if (e.finished) return;
  // Children go first: they belong to the routine being stopped.
  for (auto& other : st.routines)
    if (!other->finished && other->parent == e.id) StopEntry(st, *other);
  // A coroutine must not be destroyed while it is executing, so one that stops itself is only
  // marked, and Resume finishes it.
  if (e.running) {
    e.stopRequested = true;  // destroyed once it suspends
    return;
  }
  Finish(st, e);
}

void Resume(Runtime::State& st, RoutineEntry& e) {
  // Resumes nest when a running routine starts another, so the outer one has to be put back
  // afterwards.
  RoutineEntry* previous = st.currentRoutine;
  st.currentRoutine = &e;
  e.running = true;
  // Clears the old wait; a suspension that sets no new one is resumed on the next frame.
  e.handle.promise().wait = std::monostate{};
  e.handle.resume();
  e.running = false;
  st.currentRoutine = previous;
  e.suspendFrame = st.clock.frame;
  if (e.stopRequested || e.handle.done()) Finish(st, e);
}

bool Ready(Runtime::State& st, RoutineEntry& e, const FrameClock& clock) {
  if (clock.frame <= e.suspendFrame) return false;  // never resume in the frame it paused
  auto& wait = e.handle.promise().wait;
  // Conditions are ready once they differ from whileTrue: a wait with whileTrue set ends when the
  // condition turns false. A null operation counts as done, and a wait on a routine ends when its
  // id leaves the map.
  return std::visit(
      [&](auto& w) -> bool {
        using W = std::decay_t<decltype(w)>;
        if constexpr (std::is_same_v<W, std::monostate>)
          return true;
        else if constexpr (std::is_same_v<W, FrameWait>)
          return clock.frame > w.frame;
        else if constexpr (std::is_same_v<W, TimeWait>)
          return (w.real ? clock.unscaledTime : clock.time) >= w.until;
        else if constexpr (std::is_same_v<W, ConditionWait>)
          return w.condition() != w.whileTrue;
        else if constexpr (std::is_same_v<W, std::shared_ptr<AsyncOperation>>)
          return !w || w->isDone();
        else
          return !st.routineById.contains(w.value);
      },
      wait);
}

RoutineId StartEntry(Component* owner, bool owned, RoutineId parent, Routine routine) {
  auto& st = St();
  auto handle = routine.Release();
  if (!handle) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = RoutineId{st.nextRoutineId++};
  entry->handle = handle;
  entry->owner = owner;
  entry->owned = owned;
  entry->parent = parent;
  RoutineEntry& e = *entry;
  st.routineById[e.id.value] = &e;
  st.routines.push_back(std::move(entry));
  RoutineId id = e.id;
  Resume(st, e);
  // The routine may have ended during its first run; the caller then gets an empty id.
  return st.routineById.contains(id.value) ? id : RoutineId{};
}

}  // namespace

RoutineId StartChild(Routine child) {
  auto& st = St();
  RoutineEntry* parent = st.currentRoutine;
  if (!parent) return StartEntry(nullptr, false, {}, std::move(child));
  // The child takes its parent's owner and records its id, so stopping either the owner's routines
  // or the parent stops the child too.
  return StartEntry(parent->owner.get(), parent->owned, parent->id, std::move(child));
}

void StopRoutinesOwnedBy(Component* owner) {
  auto& st = St();
  for (size_t i = 0; i < st.routines.size(); ++i) {
    auto& e = *st.routines[i];
    if (!e.finished && e.owned && e.owner == owner) StopEntry(st, e);
  }
}

void TickRoutines(const FrameClock& clock) {
  auto& st = St();
  // Routines started during this walk have already had their first run and are left for the next
  // frame.
  size_t n = st.routines.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *st.routines[i];
    if (e.finished || e.running) continue;
    // The flag is needed because a null owner is normal for a routine that was started without
    // one.
    if (e.owned && !e.owner) {  // owner destroyed without a disable
      Finish(st, e);
      continue;
    }
    if (Ready(st, e, clock)) Resume(st, e);
  }
  std::erase_if(st.routines, [](auto& e) { return e->finished; });
}

}  // namespace detail

RoutineId Routines::Start(Routine routine) {
  return detail::StartEntry(nullptr, false, {}, std::move(routine));
}

RoutineId Routines::StartOwned(Component* owner, Routine routine) {
  if (!owner || !owner->isActiveAndEnabled()) {
    Debug::LogWarning("A routine cannot start on an inactive component");
    return {};
  }
  return detail::StartEntry(owner, true, {}, std::move(routine));
}

void Routines::Stop(RoutineId id) {
  auto& st = detail::St();
  auto it = st.routineById.find(id.value);
  if (it != st.routineById.end()) detail::StopEntry(st, *it->second);
}

bool Routines::IsRunning(RoutineId id) { return detail::St().routineById.contains(id.value); }

RoutineId Component::StartCoroutine(Routine routine) {
  return Routines::StartOwned(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) { Routines::Stop(id); }
void Component::StopAllCoroutines() { detail::StopRoutinesOwnedBy(this); }

}  // namespace eng
