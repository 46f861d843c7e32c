/*
 * Resolves the MessageRouter from the registry and logs an error when there is none; callers must
 * still test for null.
 */
#include "framework/game_utils.h"

#include "platform/engine/log.h"

namespace Kestrune {

std::shared_ptr<MessageRouter> GameUtils::Router() {
  auto router = ServiceFactory::Instance().Resolve<MessageRouter>();
  if (!router)
    eng::Debug::LogError(
        "MessageRouter is not registered: call ApplicationStart::Install() before the first scene");
  return router;
}

}  // namespace Kestrune
