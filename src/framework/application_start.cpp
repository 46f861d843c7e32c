/*
 * Ties the framework to the engine's scene events: Install registers the start hooks, and the
 * first of them registers the message router and an unload handler that clears services between
 * scenes.
 */
#include "framework/application_start.h"

#include "framework/message_router.h"
#include "framework/service_factory.h"
#include "framework/timer.h"
#include "platform/engine/scene.h"

namespace Kestrune {

void ApplicationStart::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  eng::SceneManager::RegisterBeforeFirstSceneLoad(&ApplicationStart::OnStartBeforeSceneLoad);
  eng::SceneManager::RegisterBeforeFirstSceneLoad(&Timer::OnLoad);
}

void ApplicationStart::OnStartBeforeSceneLoad() { RegisterSceneEvent(); }

// Each call adds another unload handler, so this belongs in the start hook rather than in
// per-scene code.
void ApplicationStart::RegisterSceneEvent() {
  ServiceFactory::Instance().RegisterSingleton<MessageRouter>();
  eng::SceneManager::AddSceneUnloaded([](eng::Scene&) {
    // Resolving first makes the router exist, so the reset below keeps it.
    if (auto router = ServiceFactory::Instance().Resolve<MessageRouter>()) router->Reset();
    ServiceFactory::Instance().Reset();
  });
}

}  // namespace Kestrune
