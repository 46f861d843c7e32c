#pragma once
// Main scene numbers that are the session's business (the lanes themselves are the gameplay
// panel's, see scenes/panels/panels.h).

namespace Scenes {

/// Camera half height: 1 world unit = 100 canvas units on a 1080 x 1920 screen.
constexpr float kOrthographicSize = 9.6f;
constexpr int kArrowLayer = 9;
/// Opponent arrows fly one screen to the left of the player's lanes, out of view, and still
/// reach their own targets on the beat to make the opponent sing.
constexpr float kEnemyOffsetX = -10.8f;
/// Target box height in canvas units. The hit windows (gameplay/judging/hit_windows.h) are
/// what this box makes with an arrow's 1.25-unit box at 1.08 on a 16:9 screen: (1.35 + 1.32) / 2
/// world units either side, which at 17.8 units per 1.8 s is +-135 ms; a scene test keeps the
/// two together.
constexpr float kTargetBoxHeight = 132;

}  // namespace Scenes
