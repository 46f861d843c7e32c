#pragma once
#include <cstdint>

namespace Core {

/// Binding slots of the session controller.
enum class CharacterType : int32_t { Boy = 0, Girl = 1, Boss = 2, Enemy = 3 };

}  // namespace Core
