/*
 * Creates the objects, pictures and texts that the panel builders are assembled from. Rect and
 * Fill make a child object, AddImage and AddText put a component on an existing object and return
 * it for further setup, and DimmedRoot and TitledPanel combine these into larger pieces.
 */
#include "scenes/panels/panel_util.h"

#include "platform/engine/log.h"

namespace Scenes::panel {

eng::GameObject* Rect(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                      eng::Vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  eng::Transform& t = go->transform();
  t.isRect = true;
  t.anchoredPosition = pos;
  t.sizeDelta = size;
  return go;
}

eng::GameObject* Fill(eng::GameObject* parent, const std::string& name) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform().StretchToParent();
  return go;
}

std::shared_ptr<const eng::Sprite> LoadSprite(const std::string& path) {
  // An empty path means a plain picture was asked for, so it gives null without logging an error.
  if (path.empty()) return nullptr;
  auto sprite = eng::Resources::Load<eng::Sprite>(path);
  // A wrong name would otherwise only show up as a white box on screen.
  if (!sprite) eng::Debug::LogError(std::string(kMissingSprite) + path);
  return sprite;
}

eng::Image* AddImage(eng::GameObject* go, const std::string& spritePath) {
  auto* img = go->AddComponent<eng::Image>();
  // A failed load leaves the sprite null, but the image is still returned and callers can set its
  // colour.
  img->sprite = LoadSprite(spritePath);
  return img;
}

eng::Text* AddText(eng::GameObject* go, const std::string& text, int fontSize) {
  auto* t = go->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

eng::GameObject* DimmedRoot(eng::GameObject* canvas, const std::string& name, float alpha) {
  eng::GameObject* root = Fill(canvas, name);
  // With no sprite, the stretched image is a flat black sheet whose opacity is alpha.
  AddImage(root)->color = {0, 0, 0, alpha};
  return root;
}

void TitledPanel(eng::GameObject* root, const std::string& panelSprite, eng::Vec2 panelSize,
                 const std::string& title, float titleY, eng::Vec2 titleSize) {
  AddImage(Rect(root, "imgPanel", {0, 0}, panelSize), panelSprite);
  AddText(Rect(root, "txtTitle", {0, titleY}, titleSize), title, 72);
}

}  // namespace Scenes::panel
