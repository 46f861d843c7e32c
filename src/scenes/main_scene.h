#pragma once
// The game scene "Main": session controller, stage, lanes, templates and every screen panel.

namespace Scenes {

/// Registers the "Main" scene builder (idempotent).
void RegisterMainScene();
/// Builds the scene's objects into the scene being loaded.
void BuildMainScene();

}  // namespace Scenes
