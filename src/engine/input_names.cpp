/*
 * Converts key codes to their text names and back by searching or indexing one table.
 */
#include <array>
#include <string_view>

#include "platform/engine/input.h"

namespace eng {

namespace {
// Entries follow the numeric order of KeyCode, so a new key needs its name at the same position
// here.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None",     "A",       "S",        "W",       "D",     "Escape",   "Space",   "Return",
    "Up",       "Down",    "Left",     "Right",   "P",     "B",        "C",       "E",
    "F",        "G",       "H",        "I",       "J",     "K",        "L",       "M",
    "N",        "O",       "Q",        "R",       "T",     "U",        "V",       "X",
    "Y",        "Z",       "PadLeft",  "PadDown", "PadUp", "PadRight", "PadWest", "PadSouth",
    "PadNorth", "PadEast", "BackQuote"};
}  // namespace

std::string_view KeyName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view("None");
}

std::optional<KeyCode> KeyFromName(std::string_view name) {
  // Starts past entry 0, so the text "None" gives nullopt just as an unknown name does.
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
  return std::nullopt;
}

}  // namespace eng
