#pragma once
// The tween runner: one per Runtime, ticking in the timer phase. Internal to the engine.
//
// Slots live in a deque so a callback that starts new tweens never moves the slot whose
// callback is running; freed slots are reused, and nothing is released while user code is
// on the stack. Built-in tweens keep their target and values inline, so a tick makes no
// heap allocation.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/tween.h"

namespace eng::tween {

/// What a slot animates.
enum class Prop : uint8_t {
  None,  // a delayed call
  Float,
  FloatGet,
  Position,
  PositionX,
  PositionY,
  LocalPosition,
  LocalPositionY,
  AnchorPos,
  Scale,
  LocalEuler,
  ImageColor,
  SpriteColor,
  ImageAlpha,
  SpriteAlpha,
  TextAlpha,
  ImageFill,
  PunchScale,
  PunchPosition,
};

struct Slot {
  uint32_t generation = 0;
  bool live = false;
  bool started = false;  // start values captured (after the delay)
  bool realTime = false;
  bool hasTarget = false;
  Prop prop = Prop::None;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;  // -1 forever
  int loopsDone = 0;
  int iterations = 0;  // punch waypoints
  float elasticity = 1;
  float duration = 0;
  double delayLeft = 0;
  double elapsed = 0;  // within the current loop
  float from[4] = {};
  float to[4] = {};
  Handle<Object> target;
  std::function<void()> onUpdate;  // beside the fields each tick reads
  std::function<void(float)> set;
  std::function<float()> get;
  std::function<void()> onComplete, action;
  bool hasStringId = false, hasIntId = false;
  std::string stringId;
  int64_t intId = 0;
};

struct Runner : RuntimeService {
  Runner();
  ~Runner() override;

  static Runner& Get() { return Runtime::Current().Service<Runner>(); }
  /// The runner of the current runtime, or null when no tween was made in it yet.
  static Runner* TryGet() { return instance_; }

  struct Created {
    Tween tween;
    Slot& slot;
  };
  Created Add(Prop prop, const Object* target, float duration);
  /// The live slot behind `key`, or null when it has ended.
  Slot* Find(uint64_t key);

  void Tick(const FrameClock& clock);
  void KillKey(uint64_t key, bool complete);
  /// Kills every live tween that `match` accepts; returns how many.
  template <class Match>
  int KillWhere(Match match, bool complete) {
    int count = 0;
    ++depth_;  // completions run user code; keep order_ in place until the loop is done
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
      auto [index, generation] = order_[i];
      Slot& s = SlotAt(index);
      if (!s.live || s.generation != generation || !match(s)) continue;
      ++count;
      Kill(index, complete);
    }
    EndUserCode();
    return count;
  }
  int live() const { return live_; }

 private:
  void Kill(uint32_t index, bool complete);
  /// Advances one slot; the slot may end inside.
  void Step(uint32_t index, double dt);
  /// Captures the start values once the delay is over.
  void Startup(uint32_t index);
  /// Writes the eased value to `target`, the slot's target as read by the caller.
  void Apply(uint32_t index, float progress, Object* target);
  /// Runs a callback of the slot; one that throws is logged and ends the tween.
  bool Call(uint32_t index, const std::function<void()>& fn);
  /// Ends the slot and runs its completion callbacks.
  void Finish(uint32_t index);
  void Release(uint32_t index);
  /// Clears the slot for reuse and puts it on the free list.
  void Recycle(uint32_t index);
  void EndUserCode();
  Slot& SlotAt(uint32_t index) { return *slotPtrs_[index]; }
  const Slot& SlotAt(uint32_t index) const { return *slotPtrs_[index]; }
  bool Alive(uint32_t index, uint32_t generation) const {
    return SlotAt(index).live && SlotAt(index).generation == generation;
  }

  static constexpr uint32_t kReservedSlots = 96;
  static constexpr size_t kIdCapacity = 32;

  static Runner* instance_;
  std::deque<Slot> slots_;
  std::vector<Slot*> slotPtrs_;  // slots_[i] in one load; a deque's slots never move
  std::vector<uint32_t> free_;
  std::vector<uint32_t> pendingRelease_;
  // Live tweens in creation order, which is the order they tick and complete in.
  std::vector<std::pair<uint32_t, uint32_t>> order_;
  int live_ = 0;
  int depth_ = 0;            // > 0 while user code may be running
  bool orderStale_ = false;  // order_ holds a tween that ended
  int hook_ = 0;
};

}  // namespace eng::tween
