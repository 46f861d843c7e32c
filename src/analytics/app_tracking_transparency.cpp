/*
 * Asks the platform for tracking authorisation and reports ready on any answer, a refusal
 * included.
 */
#include "analytics/app_tracking_transparency.h"

#include "platform/engine/log.h"

namespace Kestrune::ATT {

void AppTrackingTransparency::Initialize() {
  initialized = false;
  eng::Handle<AppTrackingTransparency> self(this);
  tracking::RequestAuthorization([self](tracking::Status answer) {
    if (!self) return;
    // Stored before the flag, so whoever sees initialized finds the answer.
    self->status = answer;
    self->initialized = true;
    eng::Debug::Log("Tracking authorisation answered: " + std::to_string(static_cast<int>(answer)));
  });
}

}  // namespace Kestrune::ATT
