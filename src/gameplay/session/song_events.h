#pragma once
// A song's events: callbacks at music positions (chart events and stage objects add them) and
// handlers under names, which a chart event calls by its name.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Core {

class SongEvents {
 public:
  /// `action` runs on the first frame the music is past `time` (one event a frame, in the
  /// order they were added).
  void AddEventTime(float time, std::function<void()> action);
  /// Adds a handler under `key`; the first one under a key also logs each call.
  void AddToAction(const std::string& key, std::function<void()> action);
  /// Runs every handler under `key`, in the order they were added.
  void InvokeActionName(const std::string& key) const;
  /// Runs the next timed event if the music is past it.
  void RunDue(float music);
  /// The timed events go (a new song, or the level that added them was unloaded).
  void ClearTimed();
  /// Timed events run so far.
  int Fired() const { return next_; }

 private:
  struct EventTime {
    float time = 0;
    std::function<void()> action;
  };
  std::vector<EventTime> timed_;
  int next_ = 0;
  std::map<std::string, std::vector<std::function<void()>>> named_;
};

}  // namespace Core
