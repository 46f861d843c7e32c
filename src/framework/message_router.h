#pragma once
// A typed publish-and-subscribe bus: handlers subscribe per exact message class and are called
// in the order they subscribed. Senders and receivers never see each other.
#include <array>
#include <cstring>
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

/// Identity of a subscribed callable: the object it is bound to and the function it calls.
struct HandlerKey {
  const void* target = nullptr;
  std::type_index fnType = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> fn{};
  bool operator==(const HandlerKey&) const = default;
};

/// The bus. Handlers bound to a scene object (a component) are skipped once that object is
/// gone; other targets must outlive their subscription. Main thread only.
class MessageRouter : public IMultiSceneSingleton {
 public:
  struct MessageHandler {
    const void* Target = nullptr;  // empty for a free function
    HandlerKey key;
    std::shared_ptr<std::function<void(void*)>> Delegate;
    eng::Handle<eng::Object> targetObject;  // set when the target is an engine object
    bool tracksTarget = false;
  };

  /// Subscribes `obj->*fn` to messages of class T (once: adding it again does nothing).
  template <class T, class Obj, class Target>
  requires std::is_base_of_v<Target, Obj>
  void AddHandler(Obj* obj, void (Target::*fn)(T&)) {
    MessageHandler h;
    h.key = MemberKey(obj, fn);
    h.Target = h.key.target;
    Target* bound = obj;
    h.Delegate = std::make_shared<std::function<void(void*)>>(
        [bound, fn](void* m) { (bound->*fn)(*static_cast<T*>(m)); });
    if constexpr (std::is_base_of_v<eng::Object, Obj>) {
      h.targetObject = obj;
      h.tracksTarget = true;
    }
    AddErased(typeid(T), std::move(h));
  }
  template <class T, class Obj, class Target>
  requires std::is_base_of_v<Target, Obj>
  void RemoveHandler(Obj* obj, void (Target::*fn)(T&)) {
    RemoveErased(typeid(T), MemberKey(obj, fn));
  }

  /// Subscribes a free function.
  template <class T>
  void AddHandler(void (*fn)(T&)) {
    MessageHandler h;
    h.key = FreeKey(fn);
    h.Delegate =
        std::make_shared<std::function<void(void*)>>([fn](void* m) { fn(*static_cast<T*>(m)); });
    AddErased(typeid(T), std::move(h));
  }
  template <class T>
  void RemoveHandler(void (*fn)(T&)) {
    RemoveErased(typeid(T), FreeKey(fn));
  }

  /// Subscribes any callable under an explicit identity `key` (one handler per key and class).
  template <class T>
  void AddHandler(const void* key, std::function<void(T&)> fn) {
    MessageHandler h;
    h.key = CallableKey<T>(key);
    h.Target = key;
    h.Delegate = std::make_shared<std::function<void(void*)>>(
        [fn = std::move(fn)](void* m) { fn(*static_cast<T*>(m)); });
    AddErased(typeid(T), std::move(h));
  }
  template <class T>
  void RemoveHandler(const void* key) {
    RemoveErased(typeid(T), CallableKey<T>(key));
  }

  /// Delivers `msg` to the handlers of its exact run-time class, synchronously. A failing
  /// handler is logged and never reaches the sender; the handlers after it miss the message.
  template <class M>
  void RaiseMessage(M&& msg) {
    using Msg = std::remove_reference_t<M>;
    static_assert(!std::is_const_v<Msg>,
                  "handlers take the message by reference: raise a mutable one");
    Msg* p = &msg;
    void* mostDerived;
    if constexpr (std::is_polymorphic_v<Msg>)
      mostDerived = dynamic_cast<void*>(p);
    else
      mostDerived = p;
    RaiseErased(typeid(msg), mostDerived);
  }

  /// Drops every subscription of every class.
  void Reset() { handlers_.clear(); }
  /// Waits one frame; nothing else.
  eng::Routine HandleNewSceneLoaded() override;

  /// Subscriptions of class T (for tests and diagnostics).
  template <class T>
  int HandlerCount() const {
    auto it = handlers_.find(typeid(T));
    return it == handlers_.end() ? 0 : static_cast<int>(it->second->entries.size());
  }
  bool isRaisingMessage() const { return isRaisingMessage_; }
  size_t pendingRemovalCount() const { return pendingRemovals_.size(); }

 private:
  struct HandlerList {
    std::vector<MessageHandler> entries;
    uint64_t version = 0;  // bumped by every change, so a walk notices one
  };

  template <class Obj, class Fn>
  static HandlerKey MemberKey(Obj* obj, Fn fn) {
    HandlerKey k;
    // The whole object's address, so a base or derived pointer to it gives the same key.
    if constexpr (std::is_polymorphic_v<Obj>)
      k.target = dynamic_cast<const void*>(obj);
    else
      k.target = obj;
    k.fnType = typeid(Fn);
    static_assert(sizeof(Fn) <= sizeof(k.fn));
    std::memcpy(k.fn.data(), &fn, sizeof(Fn));
    return k;
  }
  template <class Fn>
  static HandlerKey FreeKey(Fn fn) {
    HandlerKey k;
    k.fnType = typeid(Fn);
    static_assert(sizeof(Fn) <= sizeof(k.fn));
    std::memcpy(k.fn.data(), &fn, sizeof(Fn));
    return k;
  }
  template <class T>
  static HandlerKey CallableKey(const void* key) {
    HandlerKey k;
    k.target = key;
    k.fnType = typeid(std::function<void(T&)>);
    return k;
  }

  void AddErased(std::type_index type, MessageHandler handler);
  void RemoveErased(std::type_index type, const HandlerKey& key);
  void RaiseErased(const std::type_info& type, void* msg);
  void ApplyPendingRemovals();

  // Lists are shared so that a walk survives a Reset made by one of its handlers.
  std::unordered_map<std::type_index, std::shared_ptr<HandlerList>> handlers_;
  std::vector<std::pair<std::type_index, HandlerKey>> pendingRemovals_;
  bool isRaisingMessage_ = false;
};

}  // namespace Kestrune
