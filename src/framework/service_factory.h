#pragma once
// The service registry: a map from a service type to one shared instance, or to a type built
// afresh on every request.
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/i_multi_scene_singleton.h"
#include "platform/engine/object.h"

namespace Kestrune {

class ServiceFactory {
 public:
  /// The one registry of this run of the app.
  static ServiceFactory& Instance();

  /// `TConcrete` is its own service type; replaces any earlier entry.
  template <class TConcrete>
  void RegisterSingleton() {
    RegisterSingleton<TConcrete, TConcrete>();
  }
  /// One shared `TConcrete`, made on the first Resolve<TAbstract>. A component type is made
  /// on a new scene object named "<TAbstract's type name> (singleton)".
  template <class TAbstract, class TConcrete>
  void RegisterSingleton() {
    singletons_.insert_or_assign(Key<TAbstract>(), MakeRegistration<TAbstract, TConcrete>());
  }
  /// Registers an existing plain object as the shared instance.
  template <class TConcrete>
  requires(!std::is_base_of_v<eng::Component, TConcrete>) void RegisterSingleton(
      std::shared_ptr<TConcrete> instance) {
    singletons_.insert_or_assign(Key<TConcrete>(), MakeRegistration<TConcrete, TConcrete>());
    StoreInstance(Key<TConcrete>(), Describe<TConcrete>(instance.get(), instance));
  }
  /// Registers an existing scene component as the shared instance (the scene keeps owning it).
  template <class TConcrete>
  requires std::is_base_of_v<eng::Component, TConcrete>
  void RegisterSingleton(TConcrete* instance) {
    singletons_.insert_or_assign(Key<TConcrete>(), MakeRegistration<TConcrete, TConcrete>());
    StoreInstance(Key<TConcrete>(), Describe<TConcrete>(instance, nullptr));
  }
  /// A new `TConcrete` on every Resolve<TAbstract>; the caller owns it.
  template <class TAbstract, class TConcrete>
  void RegisterTransient() {
    static_assert(!std::is_base_of_v<eng::Component, TConcrete>,
                  "transients are plain objects: a component needs a scene object to live on");
    transients_.insert_or_assign(Key<TAbstract>(), MakeRegistration<TAbstract, TConcrete>());
  }

  /// The shared instance (made on first use unless `onlyExisting`), a fresh transient, or null
  /// when nothing is registered for T. Throws std::bad_cast when the registered type is not a T.
  /// A component instance whose object has been destroyed reads as null.
  template <class T>
  std::shared_ptr<T> Resolve(bool onlyExisting = false) {
    Resolved r = ResolveErased(Key<T>(), onlyExisting);
    if (!r.found) return nullptr;
    if (!r.service) throw std::bad_cast();
    return std::shared_ptr<T>(r.owner, static_cast<T*>(r.service));
  }

  /// True when no singleton or transient is registered (instances are not counted).
  bool IsEmpty() const { return singletons_.empty() && transients_.empty(); }
  /// Drops every registration and instance except the multi-scene singletons, which stay
  /// registered under their own run-time type.
  void Reset();
  /// Starts HandleNewSceneLoaded on every multi-scene singleton that is a live scene component.
  void HandleNewSceneLoaded();

 private:
  struct StoredInstance {
    std::shared_ptr<void> owner;            // plain objects; components belong to their object
    eng::Handle<eng::Component> component;  // set for scene components
    bool isComponent = false;
    void* service = nullptr;  // the object viewed as the service type; null if it is not one
    std::type_index runtimeType = typeid(void);
    IMultiSceneSingleton* multi = nullptr;
  };
  struct Registration {
    std::type_index concrete = typeid(void);
    std::function<StoredInstance()> make;
  };
  struct Resolved {
    bool found = false;
    std::shared_ptr<void> owner;
    void* service = nullptr;
  };

  template <class T>
  static std::type_index Key() {
    return std::type_index(typeid(T));
  }

  template <class TService, class TConcrete>
  static void* ViewAs(TConcrete* p) {
    if constexpr (std::is_convertible_v<TConcrete*, TService*>)
      return static_cast<TService*>(p);
    else if constexpr (std::is_polymorphic_v<TConcrete> && std::is_polymorphic_v<TService>)
      return dynamic_cast<TService*>(p);
    else
      return nullptr;
  }

  template <class TService, class TConcrete>
  static StoredInstance Describe(TConcrete* p, std::shared_ptr<void> owner) {
    StoredInstance s;
    s.owner = std::move(owner);
    if constexpr (std::is_base_of_v<eng::Component, TConcrete>) {
      s.component = p;
      s.isComponent = true;
    }
    s.service = ViewAs<TService>(p);
    if constexpr (std::is_polymorphic_v<TConcrete>) {
      s.runtimeType = p ? std::type_index(typeid(*p)) : std::type_index(typeid(TConcrete));
      s.multi = dynamic_cast<IMultiSceneSingleton*>(p);
    } else {
      s.runtimeType = typeid(TConcrete);
    }
    return s;
  }

  template <class TService, class TConcrete>
  static Registration MakeRegistration() {
    Registration r;
    r.concrete = typeid(TConcrete);
    if constexpr (std::is_base_of_v<eng::Component, TConcrete>) {
      r.make = [] {
        eng::GameObject* go = eng::GameObject::Create("");
        TConcrete* c = go->AddComponent<TConcrete>();
        go->setName(eng::TypeNameOf<TService>() + " (singleton)");
        return Describe<TService>(c, nullptr);
      };
    } else {
      static_assert(std::is_default_constructible_v<TConcrete>,
                    "registered services need a parameterless constructor");
      r.make = [] {
        auto p = std::make_shared<TConcrete>();
        return Describe<TService>(p.get(), p);
      };
    }
    return r;
  }

  Resolved ResolveErased(std::type_index type, bool onlyExisting);
  void StoreInstance(std::type_index type, StoredInstance instance);
  StoredInstance* FindInstance(std::type_index type);
  static bool IsLive(const StoredInstance& s) { return !s.isComponent || s.component; }

  std::unordered_map<std::type_index, Registration> singletons_;
  std::unordered_map<std::type_index, Registration> transients_;
  // In insertion order: Reset keeps the multi-scene singletons in this order.
  std::vector<std::pair<std::type_index, StoredInstance>> singletonInstances_;
};

}  // namespace Kestrune
