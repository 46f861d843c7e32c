#pragma once
// Scene managers found or created on demand; they live and die with their scene.
#include "framework/run_state.h"
#include "platform/engine/object.h"

namespace Kestrune {

namespace detail {
template <class T>
struct SingletonMonoState : eng::RuntimeService {
  eng::Handle<T> singleton;
};
}  // namespace detail

/// Base of the scene managers reached through `T::Instance()`: the first active T in the loaded
/// scenes, else a new object named with T's type name holding a fresh T. Not made persistent;
/// once the object is gone the next call finds or creates another.
template <class T>
class SingletonMono : public eng::Component {
 public:
  static T* Instance() {
    auto& state = detail::RunState<detail::SingletonMonoState<T>>();
    if (!state.singleton) {
      state.singleton = eng::FindObjectOfType<T>();
      if (!state.singleton) {
        eng::GameObject* go = eng::GameObject::Create(eng::TypeNameOf<T>());
        state.singleton = go->AddComponent<T>();
      }
    }
    return state.singleton.get();
  }
};

}  // namespace Kestrune
