#pragma once
#include <vector>

namespace Core::detail {

/// The first entry whose `id` matches, else entry 0. An empty list (a broken asset, already
/// reported when it was read) answers with a default record rather than reading past the end.
template <class T>
const T& FindById(const std::vector<T>& list, int id) {
  for (const T& e : list)
    if (e.id == id) return e;
  if (!list.empty()) return list.front();
  static const T empty{};
  return empty;
}

}  // namespace Core::detail
