#pragma once
// The `Instance` slot of a catalogue class, one per Runtime: each Runtime is one run of the
// app with its own assets folder, so the asset is read on first use in that run and shared.
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Core::detail {

/// The entry at `index`, or null when the index is outside the list (the catalogue's nested
/// lookups answer nothing there).
template <class T>
const T* At(const std::vector<T>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}
/// The same for lists whose entries may be empty.
template <class T>
const T* At(const std::vector<std::optional<T>>& list, int index) {
  const std::optional<T>* slot = At<std::optional<T>>(list, index);
  return slot && *slot ? &**slot : nullptr;
}

/// The parsed asset, or nothing with one error line naming the asset and the fault.
std::optional<nlohmann::json> LoadCatalogueJson(std::string_view resourcePath);

/// The run's instance of catalogue class `T`, read from `T::kResourcePath` with
/// `T::Read(const nlohmann::json&, T&)` on first use. A missing or malformed asset leaves
/// an empty instance (the error is logged once).
template <class T>
const T& CatalogueInstance() {
  struct Slot : eng::RuntimeService {
    std::unique_ptr<T> instance;
  };
  auto& slot = eng::Runtime::Current().Service<Slot>();
  if (!slot.instance) {
    slot.instance = std::make_unique<T>();
    if (auto doc = LoadCatalogueJson(T::kResourcePath)) {
      try {
        T::Read(*doc, *slot.instance);
      } catch (const std::exception& e) {
        eng::Debug::LogError("Catalogue asset \"" + std::string(T::kResourcePath) +
                             "\" is malformed: " + e.what());
        *slot.instance = T{};
      }
    }
  }
  return *slot.instance;
}

}  // namespace Core::detail
