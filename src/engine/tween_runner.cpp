#include "engine/tween_runner.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"

namespace eng::tween {

namespace {
// Float frame steps summed in double land a hair either side of a duration.
constexpr double kEpsilon = 1e-6;

// Process-wide, so a Tween kept from an earlier runtime never matches a new slot.
uint32_t NextGeneration() {
  static uint32_t next = 0;
  if (++next == 0) ++next;
  return next;
}

uint64_t MakeKey(uint32_t index, uint32_t generation) {
  return (static_cast<uint64_t>(generation) << 32) | (index + 1);
}

float EndProgress(const Slot& s) {
  int lastLoop = s.loops >= 0 ? s.loops - 1 : s.loopsDone;
  return s.loopType == LoopType::Yoyo && lastLoop % 2 == 1 ? 0.0f : 1.0f;
}
}  // namespace

Runner* Runner::instance_ = nullptr;

Runner::Runner() {
  instance_ = this;
  // A busy battle keeps a few dozen tweens alive at once; slots (and room for their ids)
  // made now keep play from allocating each time it reaches a new peak.
  slotPtrs_.reserve(kReservedSlots);
  for (uint32_t i = 0; i < kReservedSlots; ++i) {
    slotPtrs_.push_back(&slots_.emplace_back());
    slotPtrs_.back()->stringId.reserve(kIdCapacity);
  }
  free_.reserve(kReservedSlots);
  for (uint32_t i = kReservedSlots; i-- > 0;) free_.push_back(i);  // index 0 is handed out first
  pendingRelease_.reserve(kReservedSlots);
  order_.reserve(kReservedSlots);
  hook_ = Runtime::Current().AddPhaseHook(FramePhase::Timers,
                                          [this](const FrameClock& clock) { Tick(clock); });
}

Runner::~Runner() {
  if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
  if (instance_ == this) instance_ = nullptr;
}

Runner::Created Runner::Add(Prop prop, const Object* target, float duration) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slotPtrs_.push_back(&slots_.emplace_back());
  }
  Slot& s = SlotAt(index);
  s.generation = NextGeneration();
  s.live = true;
  s.prop = prop;
  s.duration = duration > 0 ? duration : 0;  // also turns NaN into 0
  s.target = target;
  s.hasTarget = target != nullptr;
  ++live_;
  order_.emplace_back(index, s.generation);
  return {Tween(MakeKey(index, s.generation)), s};
}

Slot* Runner::Find(uint64_t key) {
  if (key == 0) return nullptr;
  uint32_t index = static_cast<uint32_t>(key & 0xffffffffu) - 1;
  uint32_t generation = static_cast<uint32_t>(key >> 32);
  if (index >= slots_.size()) return nullptr;
  Slot& s = SlotAt(index);
  return s.live && s.generation == generation ? &s : nullptr;
}

void Runner::Tick(const FrameClock& clock) {
  ++depth_;
  const double gameDt = clock.deltaTime;
  const double realDt = clock.unscaledDeltaTime;
  // Tweens started by callbacks during this tick join the end of the list and wait a frame.
  const size_t n = order_.size();
  for (size_t i = 0; i < n; ++i) {
    auto [index, generation] = order_[i];
    if (!Alive(index, generation)) continue;
    Step(index, SlotAt(index).realTime ? realDt : gameDt);
  }
  EndUserCode();
}

void Runner::Step(uint32_t index, double dt) {
  Slot& s = SlotAt(index);
  const uint32_t generation = s.generation;
  Object* target = s.target.get();
  if (s.hasTarget && !target) {  // target destroyed: end without callbacks
    Kill(index, false);
    return;
  }
  if (dt <= 0) return;  // a time scale of 0 holds game-time tweens where they are
  if (s.delayLeft > 0) {
    s.delayLeft -= dt;
    if (s.delayLeft > kEpsilon) return;
    dt = std::max(0.0, -s.delayLeft);
    s.delayLeft = 0;
  }
  if (!s.started) {
    Startup(index);
    if (!Alive(index, generation)) return;
    target = s.target.get();  // a getter ran: it may have destroyed the target
  }

  s.elapsed += dt;
  if (s.elapsed >= s.duration - kEpsilon) {
    ++s.loopsDone;
    if (s.loops >= 0 && s.loopsDone >= s.loops) {
      Apply(index, EndProgress(s), target);
      if (!Alive(index, generation)) return;
      if (s.onUpdate && !Call(index, s.onUpdate)) return;
      Finish(index);
      return;
    }
    s.elapsed -= s.duration;
    if (s.elapsed < 0 || s.elapsed >= s.duration) s.elapsed = 0;
  }
  float p = s.duration > 0 ? static_cast<float>(s.elapsed / s.duration) : 1.0f;
  p = std::clamp(p, 0.0f, 1.0f);
  if (s.loopType == LoopType::Yoyo && s.loopsDone % 2 == 1) p = 1 - p;
  Apply(index, p, target);
  if (!Alive(index, generation)) return;
  if (s.onUpdate) Call(index, s.onUpdate);
}

bool Runner::Call(uint32_t index, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("A tween callback failed: ") + e.what());
  }
  if (SlotAt(index).live) Kill(index, false);
  return false;
}

void Runner::Finish(uint32_t index) {
  Slot& s = SlotAt(index);
  s.live = false;
  --live_;
  // Moved out first: the slot may be reused by tweens these callbacks start.
  auto action = std::move(s.action);
  auto done = std::move(s.onComplete);
  Release(index);
  for (auto* fn : {&action, &done}) {
    if (!*fn) continue;
    try {
      (*fn)();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A tween callback failed: ") + e.what());
    }
  }
}

void Runner::Kill(uint32_t index, bool complete) {
  Slot& s = SlotAt(index);
  if (!s.live) return;
  if (complete && !(s.hasTarget && !s.target.get())) {
    ++depth_;
    const uint32_t generation = s.generation;
    if (!s.started) Startup(index);
    if (Alive(index, generation)) Apply(index, EndProgress(s), s.target.get());
    if (Alive(index, generation)) Finish(index);
    EndUserCode();
    return;
  }
  s.live = false;
  --live_;
  Release(index);
}

void Runner::KillKey(uint64_t key, bool complete) {
  if (!Find(key)) return;
  Kill(static_cast<uint32_t>(key & 0xffffffffu) - 1, complete);
}

void Runner::Release(uint32_t index) {
  orderStale_ = true;
  if (depth_ > 0) {
    pendingRelease_.push_back(index);
    return;
  }
  Recycle(index);
}

void Runner::Recycle(uint32_t index) {
  // The id's buffer stays with the slot: ids are set again on every reuse.
  std::string id = std::move(SlotAt(index).stringId);
  id.clear();
  SlotAt(index) = Slot{};
  SlotAt(index).stringId = std::move(id);
  free_.push_back(index);
}

void Runner::EndUserCode() {
  if (--depth_ > 0) return;
  for (uint32_t index : pendingRelease_) Recycle(index);
  pendingRelease_.clear();
  if (!orderStale_) return;  // most ticks end no tween
  orderStale_ = false;
  std::erase_if(order_, [this](auto& entry) { return !Alive(entry.first, entry.second); });
}

// ---- Tween

namespace {
template <class Fn>
Tween& Edit(Tween& tween, Fn&& fn) {
  if (auto* runner = Runner::TryGet())
    if (Slot* s = runner->Find(tween.key())) fn(*s);
  return tween;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
  return Edit(*this, [&](Slot& s) { s.ease = ease; });
}
Tween& Tween::SetDelay(float seconds) {
  return Edit(*this, [&](Slot& s) {
    if (!s.started) s.delayLeft = seconds > 0 ? seconds : 0;
  });
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  return Edit(*this, [&](Slot& s) { s.realTime = ignoreTimeScale; });
}
Tween& Tween::SetId(std::string_view id) {
  return Edit(*this, [&](Slot& s) {
    s.hasStringId = true;
    s.stringId.assign(id);  // a reused slot keeps its buffer
  });
}
Tween& Tween::SetId(int64_t id) {
  return Edit(*this, [&](Slot& s) {
    s.hasIntId = true;
    s.intId = id;
  });
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  return Edit(*this, [&](Slot& s) {
    s.loops = loops == 0 ? 1 : std::max(loops, -1);
    s.loopType = type;
  });
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  return Edit(*this, [&](Slot& s) { s.onUpdate = std::move(fn); });
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  return Edit(*this, [&](Slot& s) { s.onComplete = std::move(fn); });
}
void Tween::Kill(bool complete) {
  if (auto* runner = Runner::TryGet()) runner->KillKey(key_, complete);
}
bool Tween::IsActive() const {
  auto* runner = Runner::TryGet();
  return runner && runner->Find(key_);
}

// ---- Kill by id or target

// Without a runner there is nothing to kill, and none is made just to find that out.
int Kill(const std::string& id, bool complete) {
  auto* runner = Runner::TryGet();
  return runner ? runner->KillWhere(
                      [&](const Slot& s) { return s.hasStringId && s.stringId == id; }, complete)
                : 0;
}
int Kill(int64_t id, bool complete) {
  auto* runner = Runner::TryGet();
  return runner ? runner->KillWhere([&](const Slot& s) { return s.hasIntId && s.intId == id; },
                                    complete)
                : 0;
}
int KillTarget(const Object* target, bool complete) {
  auto* runner = Runner::TryGet();
  if (!runner || !target) return 0;
  Handle<Object> handle(target);
  return runner->KillWhere([&](const Slot& s) { return s.hasTarget && s.target == handle; },
                           complete);
}
void KillAll() {
  if (auto* runner = Runner::TryGet()) runner->KillWhere([](const Slot&) { return true; }, false);
}
int ActiveCount() {
  auto* runner = Runner::TryGet();
  return runner ? runner->live() : 0;
}

}  // namespace eng::tween
