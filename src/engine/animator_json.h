#pragma once
// Animator controllers stored as JSON:
//   {"parameter":"Index",
//    "clips":[{"name":"idle","fps":12,"loop":true,"frames":["Animator/Dad/idle_0", ...]}],
//    "states":[{"index":0,"clip":"idle"}, ...]}
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/animator.h"

namespace eng::detail {

using FrameLookup = std::function<std::shared_ptr<const Sprite>(const std::string& name)>;

/// Null (and an error logged naming `what`) when the text is not a controller. Frames that
/// `frame` cannot find, and states naming no clip, are reported and left out.
std::shared_ptr<AnimatorController> ParseAnimatorController(const std::string& text,
                                                            const std::string& what,
                                                            const FrameLookup& frame);

}  // namespace eng::detail
