#pragma once
#include <cstdint>
#include <string_view>

namespace Kestrune {

/// The game's scenes; a scene's name is the enumerator's text.
enum class SceneName : int32_t { Preload = 0, Main = 1, Menu = 2 };

/// "Preload", "Main" or "Menu" (empty for a value outside the enumeration).
std::string_view ToString(SceneName name);

}  // namespace Kestrune
