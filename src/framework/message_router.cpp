/*
 * Keeps one ordered handler list per message class and walks it synchronously when a message is
 * raised. Additions change the list at once, while removals asked for during a raise are queued
 * and applied after the walk. Each real change bumps the list's version, which is how the walk
 * finds out that the list changed under it.
 */
#include "framework/message_router.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/log.h"

namespace Kestrune {

void MessageRouter::AddErased(std::type_index type, MessageHandler handler) {
  auto& list = handlers_[type];
  if (!list) list = std::make_shared<HandlerList>();
  // A duplicate key keeps the first handler and its place in the order, and leaves the version
  // alone.
  for (auto& e : list->entries)
    if (e.key == handler.key) return;
  list->entries.push_back(std::move(handler));
  ++list->version;
}

void MessageRouter::RemoveErased(std::type_index type, const HandlerKey& key) {
  auto it = handlers_.find(type);
  if (it == handlers_.end()) return;
  auto& entries = it->second->entries;
  auto found = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.key == key; });
  if (found == entries.end()) return;
  // Erasing now would shift the entries under the running walk, so only the key is queued and the
  // entry stays until the walk ends.
  if (isRaisingMessage_) {
    pendingRemovals_.emplace_back(type, key);
    return;
  }
  entries.erase(found);
  ++it->second->version;
}

void MessageRouter::ApplyPendingRemovals() {
  // Taken out first: a removal never re-enters, but keep the list stable regardless.
  auto removals = std::move(pendingRemovals_);
  pendingRemovals_.clear();
  for (auto& removal : removals) {
    // Named copies: clang 14 cannot capture a structured binding in the lambda below.
    const auto& type = removal.first;
    const auto key = removal.second;
    auto it = handlers_.find(type);
    if (it == handlers_.end()) continue;
    auto& entries = it->second->entries;
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.key == key; });
    // The same key may have been queued twice, since its entry stays findable during the raise;
    // the second removal ends here.
    if (found == entries.end()) continue;
    entries.erase(found);
    ++it->second->version;
  }
}

void MessageRouter::RaiseErased(const std::type_info& type, void* msg) {
  try {
    auto it = handlers_.find(type);
    if (it == handlers_.end()) return;
    std::shared_ptr<HandlerList> list = it->second;
    isRaisingMessage_ = true;
    try {
      const uint64_t version = list->version;
      for (size_t i = 0; i < list->entries.size(); ++i) {
        const MessageHandler& entry = list->entries[i];
        // A handler whose engine object is gone is skipped, but its entry stays in the list.
        if (!entry.tracksTarget || entry.targetObject) {
          // Hold the callable: the entry may move if the list changes while it runs.
          auto call = entry.Delegate;
          (*call)(msg);
        }
        // With handlers A, B and C added, the version is 3. If A subscribes D, it becomes 4, the
        // walk stops right after A, and B and C miss this message.
        if (list->version != version)
          throw std::runtime_error("the handler list changed while the message was being raised");
      }
    } catch (...) {
      isRaisingMessage_ = false;
      throw;
    }
    isRaisingMessage_ = false;
    ApplyPendingRemovals();
  } catch (const std::exception& e) {
    eng::Debug::LogError("Exception while raising message " + eng::TypeNameOf(type) + ": " +
                         e.what());
  } catch (...) {
    eng::Debug::LogError("Exception while raising message " + eng::TypeNameOf(type) +
                         ": unknown exception");
  }
}

eng::Routine MessageRouter::HandleNewSceneLoaded() { co_await eng::NextFrame{}; }

}  // namespace Kestrune
