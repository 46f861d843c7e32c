#pragma once
// A song's level add-ons: custom levels placed on the stage when the battle begins, and theme
// steps that change the opponent and the background at their music positions.
#include <functional>
#include <vector>

#include "content/catalogue/addon_data.h"
#include "platform/engine/object.h"

namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

namespace Core {

class CharacterDataBinding;

class LevelAddons {
 public:
  /// The song's add-ons; no theme step has run.
  void Set(AddonList addons);
  const AddonList& List() const { return addons_; }
  /// Places each custom level under `stage`; `unloadCharacters` runs first for one that
  /// replaces the characters.
  void Start(eng::GameObject& stage, const std::function<void()>& unloadCharacters);
  /// Runs each theme's next step once the music is past it, on `boss` (if any) and `background`.
  void Update(float music, CharacterDataBinding* boss, eng::SpriteRenderer& background);
  /// Theme steps run so far by the add-on at `index`.
  int StepsRun(int index) const { return steps_[index]; }
  /// The custom levels placed on the stage.
  const std::vector<eng::Handle<eng::GameObject>>& Placed() const { return placed_; }
  /// The placed levels go.
  void Clear();

 private:
  AddonList addons_;
  std::vector<int> steps_;
  std::vector<eng::Handle<eng::GameObject>> placed_;
};

}  // namespace Core
