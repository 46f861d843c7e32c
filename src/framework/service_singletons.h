#pragma once
// Plain-object singletons (no scene object), made with T's parameterless constructor on first use.
// Kept as a piece of the framework for other games; this one calls none of it.
//
// Note: the global `::Singleton<T>` and `Kestrune::Singleton<T>` share a name; code that says
// `using namespace Kestrune;` must qualify which one it means.

namespace Kestrune {

/// `SingletonServiceClass<T>::Instance()` is the one T of the process.
template <class T>
class SingletonServiceClass {
 public:
  static T* Instance() {
    static T instance;
    return &instance;
  }

 protected:
  SingletonServiceClass() = default;
};

}  // namespace Kestrune

/// `Singleton<T>::Instance()` is the one T of the process.
template <class T>
class Singleton {
 public:
  static T* Instance() {
    static T singleton;
    return &singleton;
  }

 protected:
  Singleton() = default;
};
