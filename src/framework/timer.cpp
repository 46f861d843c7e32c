/*
 * Forwards delayed calls to one persistent TimerComponent, found or created on demand, and records
 * whether the application is quitting. The component handle, the quitting flag and the handler id
 * share one per-run state. OnLoad has to run for the flag to become true; after that a lost
 * component is not recreated, and calls that find none are dropped.
 */
#include "framework/timer.h"

#include "framework/run_state.h"
#include "framework/timer_component.h"
#include "platform/engine/app.h"
#include "platform/engine/time.h"

namespace Kestrune {

namespace {
struct TimerState : eng::RuntimeService {
  eng::Handle<TimerComponent> timerComponent;
  bool isQuitting = false;
  int quittingHandler = 0;
};
TimerState& State() { return detail::RunState<TimerState>(); }

TimerComponent* FindTimerComponent() {
  auto& state = State();
  if (!state.timerComponent) state.timerComponent = eng::FindObjectOfType<TimerComponent>();
  if (!state.timerComponent && !state.isQuitting) {
    auto* go = eng::GameObject::Create("Timer");
    state.timerComponent = go->AddComponent<TimerComponent>();
    go->MarkPersistent();
  }
  return state.timerComponent.get();
}
}  // namespace

void Timer::DelayedCall(float delay, std::function<void()> action, eng::Component* actionTarget,
                        bool forceEvenIfObjectIsInactive) {
  // Has to come before FindTimerComponent, which goes straight to the per-run state.
  if (!eng::Runtime::TryCurrent()) return;
  TimerComponent* component = FindTimerComponent();
  if (component && eng::Application::isPlaying())
    component->DelayedCall(delay, std::move(action), actionTarget, forceEvenIfObjectIsInactive);
}

void Timer::AtEndOfFrame(std::function<void()> action, eng::Component* actionTarget, bool force) {
  DelayedCall(0, std::move(action), actionTarget, force);
}

bool Timer::IsFirstFrame() { return eng::Time::frameCount() < 2; }

eng::WaitForSeconds Timer::GetWaitForSecondsInstruction(float seconds) {
  return eng::WaitForSeconds{seconds};
}

eng::WaitForSecondsRealtime Timer::GetWaitForSecondsRealtimeInstruction(float seconds) {
  return eng::WaitForSecondsRealtime{seconds};
}

void Timer::OnLoad() {
  auto& state = State();
  // A non-zero id means the handler is already registered, so repeated calls in one run add no
  // second one.
  if (state.quittingHandler) return;
  state.quittingHandler = eng::Application::AddQuittingHandler([] { State().isQuitting = true; });
}

// The runtime test short-circuits: with no current runtime the answer is false and the state is
// not touched.
bool Timer::IsQuitting() { return eng::Runtime::TryCurrent() && State().isQuitting; }

}  // namespace Kestrune
