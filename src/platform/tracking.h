#pragma once
// The platform's tracking-authorisation prompt as the game sees it. Phones without such a
// prompt answer at once; the build links a stand-in whose answer comes from the SDK settings
// (sdk/sdk_behaviour.h).
#include <functional>

namespace tracking {

enum class Status { NotDetermined, Restricted, Denied, Authorized };

/// Asks for authorisation; `answered` runs on the main thread with the player's answer (or
/// never, if the platform never answers).
void RequestAuthorization(std::function<void(Status)> answered);
/// The last answer (NotDetermined until one came).
Status CurrentStatus();

}  // namespace tracking
