#pragma once
// Builders of the battle's screen panels and audio object, called by the Main scene.
// Each returns the panel's screen component; the Main scene hands them to UIManager::lsUI.
#include "gameplay/audio/sound_manager.h"
#include "gameplay/ui/ui_gameplay.h"
#include "menus/loading/ui_loading.h"
#include "platform/engine/object.h"
#include "ui_manager/base_ui.h"

namespace Scenes {

/// Lane geometry in canvas units from the screen centre (1080 x 1920 reference). The lane
/// objects' local positions are these times kWorldPerCanvas, so their world positions are
/// in world units (1 unit = 100 canvas units, origin at the screen centre), the space the
/// arrows fly in, while they are drawn at full size.
struct LaneLayout {
  static constexpr float kWorldPerCanvas = 0.01f;
  static constexpr float kLaneX[4] = {-375, -125, 125, 375};
  static constexpr float kTargetTopY = 720;   // up-scroll targets
  static constexpr float kTargetBotY = -720;  // down-scroll targets (on the lane buttons)
  static constexpr float kSpawnTopY = 1060;   // above the screen: down-scroll spawns
  static constexpr float kSpawnBotY = -1060;  // below the screen: up-scroll spawns
  /// Default target hit box in canvas units (scaled to world units on the box): with 17.8 world
  /// units from spawn to target in 1.8 s, 267 units tall gives +-135 ms for a point-sized arrow.
  /// The Main scene resizes it to allow for its arrows' own boxes.
  static constexpr float kTargetBoxW = 200, kTargetBoxH = 267;
  static constexpr int kTargetLayer = 8;
};

/// The gameplay screen with both layouts, lane buttons, targets and hit effects.
Core::UIGameplay* BuildUIGameplayPanel(eng::GameObject* canvas);
/// The loading screen: bar, caption and (hidden) back button.
Core::UILoading* BuildUILoadingPanel(eng::GameObject* canvas);
/// A panel with no content yet, registered under `index`.
Core::BaseUI* BuildShellPanel(eng::GameObject* canvas, Core::UIIndex index);
/// The SoundManager with its music source and the effect table.
Core::SoundManager* BuildSoundManager(eng::GameObject* parent);

}  // namespace Scenes
