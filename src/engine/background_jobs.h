#pragma once
// One background thread for decoding clips and pictures ahead of need, first come first
// served. Jobs must own what they touch. Not for game code.
#include <functional>

namespace eng::detail {

void RunInBackground(std::function<void()> job);

}  // namespace eng::detail
