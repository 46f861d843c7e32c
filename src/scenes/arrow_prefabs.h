#pragma once
// Templates copied through the object pool: one arrow per lane and the combo popup.
#include <memory>
#include <vector>

#include "platform/engine/resources.h"

namespace Scenes {

/// The arrow template of `lane`: head sprite, tail child, trigger box and Arrow.
std::shared_ptr<eng::Prefab> MakeArrowPrefab(int lane);
/// The combo counter popup: three digit places under a ComboCorrect.
std::shared_ptr<eng::Prefab> MakeComboPrefab();

}  // namespace Scenes
