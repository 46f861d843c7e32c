#pragma once
// Static facade over the registry's MessageRouter: every call resolves the router afresh.
#include <functional>
#include <memory>
#include <utility>

#include "framework/message_router.h"
#include "framework/service_factory.h"
#include "platform/rx.h"

namespace Kestrune {

class GameUtils {
 public:
  template <class M>
  static void RaiseMessage(M&& msg) {
    if (auto router = Router()) router->RaiseMessage(std::forward<M>(msg));
  }

  template <class T, class Obj, class Target>
  requires std::is_base_of_v<Target, Obj>
  static void AddHandler(Obj* obj, void (Target::*fn)(T&)) {
    if (auto router = Router()) router->AddHandler(obj, fn);
  }
  template <class T, class Obj, class Target>
  requires std::is_base_of_v<Target, Obj>
  static void RemoveHandler(Obj* obj, void (Target::*fn)(T&)) {
    if (auto router = Router()) router->RemoveHandler(obj, fn);
  }
  template <class T>
  static void AddHandler(void (*fn)(T&)) {
    if (auto router = Router()) router->AddHandler(fn);
  }
  template <class T>
  static void RemoveHandler(void (*fn)(T&)) {
    if (auto router = Router()) router->RemoveHandler(fn);
  }
  template <class T>
  static void AddHandler(const void* key, std::function<void(T&)> fn) {
    if (auto router = Router()) router->AddHandler<T>(key, std::move(fn));
  }
  template <class T>
  static void RemoveHandler(const void* key) {
    if (auto router = Router()) router->RemoveHandler<T>(key);
  }

  /// T messages as a stream: subscribing adds a forwarding handler, disposing removes it.
  template <class T>
  static eng::rx::Observable<T> AsObservable() {
    using Forward = std::shared_ptr<std::function<void(const T&)>>;
    return eng::rx::FromEvent<T, Forward>(
        [](std::function<void(const T&)> next) {
          return std::make_shared<std::function<void(const T&)>>(std::move(next));
        },
        [](Forward f) { AddHandler<T>(f.get(), [f](T& m) { (*f)(m); }); },
        [](Forward f) { RemoveHandler<T>(f.get()); });
  }

 private:
  /// The registered router, or null (logged) when start-up has not registered it.
  static std::shared_ptr<MessageRouter> Router();
};

}  // namespace Kestrune
