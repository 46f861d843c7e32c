#pragma once
// Small helpers shared by the panel builders.
#include <memory>
#include <string>

#include "platform/engine/resources.h"
#include "platform/engine/ui.h"

namespace Scenes::panel {

/// A rectangle child, anchored at the parent's centre, `size` canvas units.
eng::GameObject* Rect(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                      eng::Vec2 size);
/// A child filling its parent.
eng::GameObject* Fill(eng::GameObject* parent, const std::string& name);
eng::Image* AddImage(eng::GameObject* go, const std::string& spritePath = {});
eng::Text* AddText(eng::GameObject* go, const std::string& text, int fontSize = 48);
std::shared_ptr<const eng::Sprite> LoadSprite(const std::string& path);

}  // namespace Scenes::panel
