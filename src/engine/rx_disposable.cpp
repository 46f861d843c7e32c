#include "engine/rx_service.h"
#include "platform/engine/log.h"
#include "platform/rx.h"

namespace eng::rx {

Disposable::Disposable(std::function<void()> dispose)
    : state_(std::make_shared<State>(State{std::move(dispose), false})) {}

void Disposable::Dispose() const {
  if (!state_ || state_->disposed) return;
  // Set before the action runs, so an action that disposes this subscription again returns at the
  // check above.
  state_->disposed = true;
  // Moved out so a dispose action that drops the last copy of us stays valid while it runs.
  auto dispose = std::move(state_->dispose);
  state_->dispose = nullptr;
  if (dispose) dispose();
}

bool Disposable::IsDisposed() const { return !state_ || state_->disposed; }

const Disposable& Disposable::AddTo(const Object* owner) const {
  if (!owner) {
    Debug::LogWarning("Disposable::AddTo got no owner; disposing the subscription now");
    Dispose();
    return *this;
  }
  if (!IsDisposed()) RxService::Get().Own(Handle<Object>(owner), *this);
  return *this;
}

}  // namespace eng::rx
