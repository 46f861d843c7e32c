#pragma once
// Persistent manager components reached through a class-wide accessor.
#include <mutex>
#include <string>

#include "framework/run_state.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"

namespace Kestrune {

namespace detail {
template <class T>
struct SingletonState : eng::RuntimeService {
  eng::Handle<T> instance;
  bool applicationIsQuitting = false;
};
}  // namespace detail

/// Base of the managers reached through `T::Instance()`. `Instance()` finds the first active T
/// in the loaded scenes or creates a persistent object "(singleton) <type name>" holding one.
///
/// The lifecycle of every T drives a quitting guard: Awake clears it and OnDestroy sets it,
/// after which `Instance()` returns null (with a warning) until another T is created. A derived
/// class that overrides Awake or OnDestroy must call `Singleton<T>::Awake()` /
/// `Singleton<T>::OnDestroy()` from its override, or the guard stops working.
template <class T>
class Singleton : public eng::Component {
 public:
  /// The instance, or null while the guard is set (shutdown, or the placed T was destroyed).
  static T* Instance();
  /// True when the instance is set and its object still exists. Never creates anything.
  static bool IsExist() { return static_cast<bool>(State().instance); }

  void Awake() override { State().applicationIsQuitting = false; }
  void OnDestroy() override { State().applicationIsQuitting = true; }

 private:
  static detail::SingletonState<T>& State() {
    return detail::RunState<detail::SingletonState<T>>();
  }
  static std::recursive_mutex& Lock() {
    // Recursive: a T's Awake runs under the lock and may ask for its own Instance.
    static std::recursive_mutex lock;
    return lock;
  }
};

template <class T>
T* Singleton<T>::Instance() {
  auto& state = State();
  const std::string typeName = eng::TypeNameOf<T>();
  if (state.applicationIsQuitting) {
    eng::Debug::LogWarning("[Singleton] Instance '" + typeName +
                           "' already destroyed on application quit. Won't create again - "
                           "returning null.");
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> guard(Lock());
  if (!state.instance) {
    state.instance = eng::FindObjectOfType<T>();
    if (eng::FindObjectsOfType<T>().size() > 1) {
      eng::Debug::LogError(
          "[Singleton] Something went really wrong  - there should never be more than 1 "
          "singleton! Reopening the scene might fix it.");
      return state.instance.get();
    }
    if (!state.instance) {
      eng::GameObject* go = eng::GameObject::Create("(singleton) " + typeName);
      go->MarkPersistent();
      state.instance = go->AddComponent<T>();
      eng::Debug::Log("[Singleton] An instance of " + typeName + " is needed in the scene, so '" +
                      go->name() + "' was created with DontDestroyOnLoad.");
    } else {
      eng::Debug::Log("[Singleton] Using instance already created: " +
                      state.instance->gameObject().name());
    }
  }
  return state.instance.get();
}

}  // namespace Kestrune
