/*
 * Turns a JSON layout asset into a tree of scene objects when a custom-level prefab is built.
 * BuildFromLayout loads and parses the text, Build makes one object per node and calls itself for
 * the children, and AddComponents attaches the stage behaviours a node lists. When the layout is
 * missing, unparsable or holds a wrongly typed value, the problem is logged and the caller gets an
 * empty object with the prefab's name.
 */
#include "scenes/level_custom_prefabs.h"

#include <nlohmann/json.hpp>
#include <string>

#include "gameplay/stage/stage_controllers.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"

namespace Scenes {

namespace {

using nlohmann::json;

// The fallback covers a missing key, a value that is no array and an array shorter than three: [1,
// 2] gives the fallback, [1, 2, 3, 4] gives 1, 2, 3. A string among the first three throws, which
// BuildFromLayout catches.
eng::Vec3 Vec3Of(const json& node, const char* key, eng::Vec3 fallback) {
  auto it = node.find(key);
  if (it == node.end() || !it->is_array() || it->size() < 3) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void AddComponents(eng::GameObject* go, const json& list, const std::string& where) {
  if (!list.is_array()) return;
  for (const json& c : list) {
    const std::string type = c.value("type", "");
    if (type == "Rotate") {
      go->AddComponent<Core::Rotate>()->angle = Vec3Of(c, "angle", {});
    } else if (type == "Mommytime") {
      go->AddComponent<Core::Mommytime>();
    } else if (type == "CgCustom") {
      go->AddComponent<Core::CgCustom>();
    } else {
      // An unknown type is only a warning, so the rest of the tree is still built.
      eng::Debug::LogWarning("layout " + where + ": unknown component " + type);
    }
  }
}

eng::GameObject* Build(const json& node, eng::GameObject* parent, const std::string& where) {
  eng::GameObject* go = eng::GameObject::Create(node.value("name", "object"), parent);
  eng::Transform& t = go->transform();
  t.localPosition = Vec3Of(node, "position", {});
  t.localEulerAngles = Vec3Of(node, "rotation", {});
  t.localScale = Vec3Of(node, "scale", {1, 1, 1});
  if (auto s = node.find("sprite"); s != node.end() && s->is_object()) {
    auto* sr = go->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Resources::Load<eng::Sprite>(s->value("path", ""));
    sr->sortingOrder = s->value("order", 0);
    // A colour needs exactly four entries, alpha last; any other length keeps the renderer's
    // default.
    if (auto c = s->find("color"); c != s->end() && c->is_array() && c->size() == 4)
      sr->color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                   (*c)[3].get<float>()};
    if (auto m = s->find("material"); m != s->end() && m->is_object())
      for (auto& [key, value] : m->items())
        if (value.is_number()) sr->SetFloat(key, value.get<float>());
  }
  if (auto c = node.find("components"); c != node.end()) AddComponents(go, *c, where);
  if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
    for (const json& child : *kids) Build(child, go, where);
  // Done last, once the node's components and children exist. A node without the key is active.
  go->SetActive(node.value("active", true));
  return go;
}

eng::GameObject* BuildFromLayout(const std::string& name, eng::GameObject* parent) {
  const std::string path = "LevelCustom/" + name + ".layout";
  auto text = eng::Resources::Load<eng::TextAsset>(path);
  // With exceptions turned off, a syntax error yields a discarded value, which fails the is_object
  // test just as the null of a missing asset does.
  json layout = text ? json::parse(text->text, nullptr, false) : json();
  if (!layout.is_object()) {
    eng::Debug::LogError("custom level " + name + ": no readable layout at " + path);
    return eng::GameObject::Create(name, parent);
  }
  try {
    return Build(layout, parent, path);
  } catch (const json::exception& e) {
    eng::Debug::LogError("custom level " + name + ": bad layout " + path + ": " + e.what());
    return eng::GameObject::Create(name, parent);
  }
}

}  // namespace

void RegisterLevelCustomPrefabs() {
  // Each builder keeps its own string copy of the name, because it runs after this loop has ended.
  for (const char* name : {"Spotlights", "GlitchVeil"})
    eng::Resources::RegisterPrefab(
        std::string("LevelCustom/") + name,
        [n = std::string(name)](eng::GameObject* p) { return BuildFromLayout(n, p); });
}

}  // namespace Scenes
