#include "gameplay/session/song_events.h"

#include "platform/engine/log.h"

namespace Core {

void SongEvents::AddEventTime(float time, std::function<void()> action) {
  if (timed_.capacity() == 0) timed_.reserve(64);
  timed_.push_back({time, std::move(action)});
}

void SongEvents::AddToAction(const std::string& key, std::function<void()> action) {
  auto it = named_.find(key);
  if (it == named_.end()) {
    it = named_.emplace(key, std::vector<std::function<void()>>{}).first;
    it->second.push_back([key] { eng::Debug::Log("Invoke " + key); });
  }
  it->second.push_back(std::move(action));
}

void SongEvents::InvokeActionName(const std::string& key) const {
  auto it = named_.find(key);
  if (it == named_.end()) return;
  // Copy: a handler may register more handlers under the same name.
  auto handlers = it->second;
  for (auto& h : handlers)
    if (h) h();
}

void SongEvents::RunDue(float music) {
  if (next_ >= static_cast<int>(timed_.size()) || !(music > timed_[next_].time)) return;
  // Copy first: the action may append events and move the list.
  auto action = timed_[next_].action;
  ++next_;
  if (action) action();
}

void SongEvents::ClearTimed() {
  timed_.clear();
  next_ = 0;
}

}  // namespace Core
