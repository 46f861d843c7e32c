#pragma once
// Pictures of a battle decoded ahead, behind the loading screen and the countdown, so the
// frames that first show them do not stall (desktop; headless it does nothing).
namespace Core {

class GameManager;

/// The battle screen, the result screens, the stage as set up so far and the player's
/// characters' poses.
void PrepareBattlePictures(const GameManager& gm);

}  // namespace Core
