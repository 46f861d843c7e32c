#pragma once
// What the battle's practice controls and the result screens ask of the session: a quick
// retry, skipping the intro, watching the last play's replay. The session installs it; without
// one every answer is "nothing to do".
#include <optional>

namespace Core {

class PracticeLink {
 public:
  virtual ~PracticeLink() = default;
  /// The song again at once (no loading screen when its music is loaded); without a session,
  /// the battle link's restart.
  virtual void Retry();
  /// The intro can be skipped now (its first note is more than 3 s away).
  virtual bool CanSkipIntro() const { return false; }
  virtual void SkipIntro() {}
  /// The last finished play has a replay to watch.
  virtual bool HasReplay() const { return false; }
  virtual void WatchReplay() {}
  /// A replay is being watched (the lanes play themselves).
  virtual bool Watching() const { return false; }
  /// A loop can be picked now (not in the tutorial or a watched replay).
  virtual bool CanLoop() const { return false; }
  /// The battle's clock now is one end of the loop to come.
  virtual void MarkLoop() {}
  /// That mark, while one waits for its other end.
  virtual std::optional<float> LoopMark() const { return std::nullopt; }
  /// Loops from the mark to the clock now; false when no note lies between them.
  virtual bool LoopToMark() { return false; }
  /// Loops the notes between song seconds `from` and `to` (either order, each snapped to the
  /// nearest note); false when there are none.
  virtual bool Loop(float /*from*/, float /*to*/) { return false; }
  virtual void StopLoop() {}
  /// While a loop runs: the passes finished and the last one's accuracy (percent).
  virtual bool LoopStatus(int& /*passes*/, double& /*accuracy*/) const { return false; }
  /// While a loop runs: its first and last note's arrival (song seconds).
  virtual bool LoopSpan(float& /*from*/, float& /*to*/) const { return false; }

  static PracticeLink& Get();
  /// Installs `link` for the current run (null removes it). Not owned.
  static void Set(PracticeLink* link);
};

}  // namespace Core
