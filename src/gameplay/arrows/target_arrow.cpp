/*
 * Forwards a hit's pose and hold seconds to the current ArrowHost; isPress_ stays untouched.
 */
#include "gameplay/arrows/target_arrow.h"

#include "gameplay/arrows/arrow_host.h"

namespace Core {

void TargetArrow::SetCorrectCollider(int animIndex, float timeAnim) {
  ArrowHost::Get().PlayerPose(static_cast<float>(animIndex), timeAnim);
}

}  // namespace Core
