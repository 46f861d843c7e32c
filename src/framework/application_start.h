#pragma once

namespace Kestrune {

/// The start-up hook that wires the message router into the registry and into scene unloads.
class ApplicationStart {
 public:
  /// Registers the framework's start-up hooks with the engine (OnStartBeforeSceneLoad and
  /// Timer::OnLoad). Call once per process, before the first Runtime loads a scene; the hooks
  /// then run once per Runtime, before its first scene. Further calls do nothing.
  static void Install();
  /// Runs once per run of the app, before the first scene loads.
  static void OnStartBeforeSceneLoad();
  /// Registers the router and makes every scene unload reset the router, then the registry.
  static void RegisterSceneEvent();
};

}  // namespace Kestrune
