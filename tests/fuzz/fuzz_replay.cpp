// A replay file: what reads as a replay writes back to the same bytes and the same replay, and
// judging it again over a few notes never fails, whatever its events say.
#include "fuzz_support.h"
#include "gameplay/replay/rejudge.h"
#include "gameplay/replay/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using Core::Replay;
  auto first = Replay::Decode(fuzz::Text(data, size));
  if (!first) return 0;  // skipped with its reason by the store
  const std::string once = first->Encode();
  auto second = Replay::Decode(once);
  if (!second || *second != *first) __builtin_trap();
  if (second->Encode() != once) __builtin_trap();
  const Core::ReplayNote notes[] = {{0, 1.0f, 0, true}, {1, 1.5f, 0.5f, true}, {2, 2.0f, 0, false}};
  Core::Rejudge(*first, notes, Core::HitWindows::For(Core::Difficult::Normal), {});
  return 0;
}
