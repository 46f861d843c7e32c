/*
 * Holds one service registry per run and resolves types to instances. A singleton is made on its
 * first resolve and then kept, while a transient is made anew for each call and not stored. Reset
 * drops everything except instances that survive scene changes.
 */
#include "framework/service_factory.h"

#include "framework/run_state.h"

namespace Kestrune {

namespace {
struct RegistryHolder : eng::RuntimeService {
  ServiceFactory registry;
};
}  // namespace

ServiceFactory& ServiceFactory::Instance() { return detail::RunState<RegistryHolder>().registry; }

// A linear search over a vector, which keeps instances in the order they were first stored.
ServiceFactory::StoredInstance* ServiceFactory::FindInstance(std::type_index type) {
  for (auto& [key, instance] : singletonInstances_)
    if (key == type) return &instance;
  return nullptr;
}

void ServiceFactory::StoreInstance(std::type_index type, StoredInstance instance) {
  if (StoredInstance* existing = FindInstance(type)) {
    *existing = std::move(instance);
    return;
  }
  singletonInstances_.emplace_back(type, std::move(instance));
}

ServiceFactory::Resolved ServiceFactory::ResolveErased(std::type_index type, bool onlyExisting) {
  auto View = [](const StoredInstance& s) {
    Resolved r;
    // A destroyed component is no instance any more, but its entry stays: nothing is remade.
    if (!IsLive(s)) return r;
    r.found = true;
    r.owner = s.owner;
    r.service = s.service;
    return r;
  };
  if (auto it = singletons_.find(type); it != singletons_.end()) {
    if (StoredInstance* existing = FindInstance(type)) return View(*existing);
    // Reached when the type is registered but has no instance yet; onlyExisting callers get an
    // empty result instead of creating one.
    if (onlyExisting || !it->second.make) return {};
    // Copy the maker: building a component runs its Awake, which may register more services.
    auto make = it->second.make;
    StoreInstance(type, make());
    // Searched for again, because storing may have grown the vector and moved its entries.
    return View(*FindInstance(type));
  }
  if (auto it = transients_.find(type); it != transients_.end() && it->second.make) {
    auto make = it->second.make;
    return View(make());
  }
  return {};
}

void ServiceFactory::Reset() {
  std::vector<std::pair<std::type_index, StoredInstance>> kept;
  for (auto& entry : singletonInstances_)
    if (entry.second.multi) kept.push_back(entry);
  singletons_.clear();
  transients_.clear();
  singletonInstances_.clear();
  for (auto& [type, instance] : kept) {
    // The new registration has no maker: the type still resolves to the kept instance, but once
    // that is destroyed it resolves to nothing.
    Registration r;
    r.concrete = instance.runtimeType;
    singletons_.insert_or_assign(type, std::move(r));
    singletonInstances_.emplace_back(type, std::move(instance));
  }
}

void ServiceFactory::HandleNewSceneLoaded() {
  // Collect first: a started routine runs up to its first wait and may touch the registry.
  std::vector<std::pair<eng::Handle<eng::Component>, IMultiSceneSingleton*>> targets;
  for (auto& [type, instance] : singletonInstances_)
    if (instance.multi && instance.isComponent && instance.component)
      targets.emplace_back(instance.component, instance.multi);
  // Each handle is tested again, since a routine started earlier in this loop may have destroyed a
  // later component. Instances that are not components were left out above, as the routine is
  // started on a component.
  for (auto& [component, multi] : targets)
    if (component) component->StartCoroutine(multi->HandleNewSceneLoaded());
}

}  // namespace Kestrune
