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
/// A full-screen root that dims the screens behind it to `alpha` black; its picture also keeps
/// presses off them.
eng::GameObject* DimmedRoot(eng::GameObject* canvas, const std::string& name, float alpha);
/// The panel picture of a modal screen (`panelSize`, centred) and its title `titleY` up.
void TitledPanel(eng::GameObject* root, const std::string& panelSprite, eng::Vec2 panelSize,
                 const std::string& title, float titleY, eng::Vec2 titleSize);
/// Start of the error logged when a sprite is not among the assets.
inline constexpr const char* kMissingSprite = "Missing sprite: ";
/// The sprite at `path`, or null (with an error naming the path) when there is none.
std::shared_ptr<const eng::Sprite> LoadSprite(const std::string& path);

}  // namespace Scenes::panel
