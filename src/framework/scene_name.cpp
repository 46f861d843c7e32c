/*
 * Gives the scene name for each enumerator; a value cast from outside the enumeration yields an
 * empty view.
 */
#include "framework/scene_name.h"

namespace Kestrune {

std::string_view ToString(SceneName name) {
  switch (name) {
    case SceneName::Preload:
      return "Preload";
    case SceneName::Main:
      return "Main";
    case SceneName::Menu:
      return "Menu";
  }
  return {};
}

}  // namespace Kestrune
