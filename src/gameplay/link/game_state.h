#pragma once
// Where a battle is: one enum for the session, its screens and the menus above them.
#include <cstdint>

namespace Core {

/// Session state. Values are part of the save-free contract with the gameplay screen.
enum class GameState : int32_t { None = 0, PauseGame = 1, Playing = 2, Ready = 3, EndGame = 4 };

}  // namespace Core
