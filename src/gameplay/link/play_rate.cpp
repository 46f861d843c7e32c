#include "gameplay/link/play_rate.h"

#include <algorithm>

#include "platform/engine/runtime.h"

namespace Core {

namespace {
struct ChosenRate : eng::RuntimeService {
  PlayRate rate;
};
}  // namespace

int PlayRate::Stepped(int percent, int steps) {
  // Back onto the 0.05 grid first: a rate from a replay file may sit between two steps.
  const int on = (percent + kStep / 2) / kStep * kStep;
  return std::clamp(on + steps * kStep, kMin, kMax);
}

PlayRate& PlayRate::Chosen() { return eng::Runtime::Current().Service<ChosenRate>().rate; }

}  // namespace Core
