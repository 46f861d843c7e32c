#pragma once
// The custom-level stage objects: prefabs "LevelCustom/<name>" built from the text asset
// "LevelCustom/<name>.layout" (a tree of named objects with sprites and stage components).

namespace Scenes {

/// Registers "LevelCustom/Spotlights" and "LevelCustom/GlitchVeil" (idempotent).
void RegisterLevelCustomPrefabs();

}  // namespace Scenes
