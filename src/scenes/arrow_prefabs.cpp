/*
 * Builds the arrow and combo popup templates in code. Each function returns a prefab whose build
 * callback makes a fresh object tree under the given parent and returns its root, so copies share
 * no objects. Sprites are loaded inside the callback, once for each copy built rather than once
 * for the template.
 */
#include "scenes/arrow_prefabs.h"

#include <string>

#include "gameplay/arrows/arrow.h"
#include "gameplay/arrows/combo_correct.h"
#include "platform/engine/render.h"
#include "scenes/main_layout.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {
std::shared_ptr<const eng::Sprite> Sprite(const std::string& path) {
  return panel::LoadSprite(path);
}
}  // namespace

std::shared_ptr<eng::Prefab> MakeArrowPrefab(int lane) {
  auto prefab = std::make_shared<eng::Prefab>();
  prefab->name = "Arrow" + std::to_string(lane);
  // The lane is captured by value because the callback runs after this function has returned.
  prefab->build = [lane](eng::GameObject* parent) {
    const std::string n = std::to_string(lane);
    eng::GameObject* go = eng::GameObject::Create("Arrow" + n, parent);
    go->layer = kArrowLayer;
    // Neither this renderer nor the tail's gets a sprite here; the four pictures go to Arrow
    // instead.
    auto* head = go->AddComponent<eng::SpriteRenderer>();
    head->sortingLayerName = "Arrow";
    auto* arrow = go->AddComponent<Core::Arrow>();
    arrow->spriteArrowMustHit = Sprite("UI/Arrows/arrow_player_" + n);
    arrow->spriteArrow = Sprite("UI/Arrows/arrow_enemy_" + n);
    arrow->spriteTrailOn = Sprite("UI/Arrows/tail_player_" + n);
    arrow->spriteTrailOff = Sprite("UI/Arrows/tail_enemy_" + n);
    eng::GameObject* trail = eng::GameObject::Create("Trail", go);
    auto* tail = trail->AddComponent<eng::SpriteRenderer>();
    tail->sortingLayerName = "Arrow";
    return go;
  };
  return prefab;
}

std::shared_ptr<eng::Prefab> MakeComboPrefab() {
  auto prefab = std::make_shared<eng::Prefab>();
  prefab->name = "ComboCorrect";
  prefab->build = [](eng::GameObject* parent) {
    eng::GameObject* go = eng::GameObject::Create("ComboCorrect", parent);
    auto* combo = go->AddComponent<Core::ComboCorrect>();
    for (int d = 0; d < 10; ++d)
      combo->spriteNumber[d] = Sprite("UI/Combo/num_" + std::to_string(d));
    // Units on the right, hundreds on the left, a digit's width apart.
    for (int place = 0; place < 3; ++place) {
      eng::GameObject* digit = eng::GameObject::Create("Digit" + std::to_string(place), go);
      // Places 0, 1 and 2 give factors 1, 0 and -1, so the tens digit sits on the popup's centre.
      digit->transform().localPosition = {Core::ComboCorrect::kDigitSpacing * (1 - place), 0, 0};
      auto* sr = digit->AddComponent<eng::SpriteRenderer>();
      sr->sortingLayerName = "Effect";
      // The index in the list is the power of ten: entry 0 is units, entry 2 hundreds.
      combo->listCombo.push_back(sr);
    }
    return go;
  };
  return prefab;
}

}  // namespace Scenes
