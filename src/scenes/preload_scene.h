#pragma once
// The first scene "Preload": the start-up bar and the SDK service objects, which stay alive
// across the change to the game scene.

namespace Scenes {

/// The first screen's switches (scene values; the executable may set them from --sdk).
struct PreloadSwitches {
  bool tracking = true;
  bool appOpenAds = true;
  bool ads = true;
  bool analytics = true;
  bool consentFlow = true;
  bool debugLog = true;
};

/// The switches the next Preload build uses (per run).
PreloadSwitches& NextPreloadSwitches();
/// Registers the "Preload" scene builder (idempotent).
void RegisterPreloadScene();
/// Builds the scene's objects into the scene being loaded.
void BuildPreloadScene();
/// For a run that starts in the game scene: the same SDK services, started in the same order
/// without the first screen (nothing when they exist already).
void StartServicesWithoutFirstScreen();

}  // namespace Scenes
