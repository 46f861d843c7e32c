// The built-in looks of the advert notices: plain canvases over everything else.
#include <string>

#include "ads/notices.h"
#include "platform/engine/ui.h"

namespace Kestrune::notice {

namespace {

constexpr int kOverlayOrder = 500;  // over every menu and the fade
// Over the first screen but under every dialog: the consent question must stay answerable.
constexpr int kNoNetworkOrder = 250;

// Makes a child with a fixed size and an offset from its anchor. The name matters where other code
// looks the child up by path, as ProgressNotice does.
eng::GameObject* RectChild(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                           eng::Vec2 size) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform().isRect = true;
  go->transform().anchoredPosition = pos;
  go->transform().sizeDelta = size;
  return go;
}

// Adds the image to an object the caller has already placed, and returns it so that the caller can
// adjust it further.
eng::Image* Picture(eng::GameObject* go, const char* path) {
  auto* img = go->AddComponent<eng::Image>();
  img->sprite = eng::Resources::Load<eng::Sprite>(path);
  return img;
}

// The text box is fixed at 760 by 120, so a longer message needs its own box, as the progress
// notice has.
void Caption(eng::GameObject* parent, const std::string& text, eng::Vec2 pos) {
  auto* t = RectChild(parent, "txtMessage", pos, {760, 120})->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = 52;
}

// A root canvas; `blocking` overlays swallow presses with a dimmed full-screen backdrop.
eng::GameObject* OverlayRoot(eng::GameObject* parent, const std::string& name, bool blocking,
                             int order = kOverlayOrder) {
  eng::GameObject* root = eng::GameObject::Create(name, parent);
  root->AddComponent<eng::Canvas>()->sortingOrder = order;
  // The backdrop is added before any content, so it is the root's first child. Overlays without it
  // leave the rest of the screen open to presses.
  if (blocking) {
    eng::GameObject* dim = eng::GameObject::Create("imgDim", root);
    dim->transform().StretchToParent();
    dim->AddComponent<eng::Image>()->color = {0, 0, 0, 0.6f};
  }
  return root;
}

// Stores the builder without running it. The objects are created when the prefab is instantiated,
// under the parent given then.
std::shared_ptr<const eng::Prefab> MakePrefab(
    std::string name, std::function<eng::GameObject*(eng::GameObject*)> build) {
  auto prefab = std::make_shared<eng::Prefab>();
  prefab->name = std::move(name);
  prefab->build = std::move(build);
  return prefab;
}

}  // namespace

std::shared_ptr<const eng::Prefab> DefaultAdsNotAvailableTemplate() {
  // The static makes the prefab once, on the first call, and later calls return the same shared
  // pointer. The lambda captures nothing, so it can be run again at any time.
  static const auto prefab = MakePrefab("AdsNotAvailable", [](eng::GameObject* parent) {
    eng::GameObject* root = OverlayRoot(parent, "AdsNotAvailable", false);
    eng::GameObject* panel = RectChild(root, "imgPanel", {0, -500}, {820, 240});
    auto* img = Picture(panel, "UI/Common/panel_small");
    // The panel lets presses through, because this notice appears over a screen the player is
    // still using.
    img->raycastTarget = false;
    Caption(panel, "No video available right now", {0, 0});
    return root;
  });
  return prefab;
}

std::shared_ptr<const eng::Prefab> DefaultLoadingAdsTemplate() {
  static const auto prefab = MakePrefab("LoadingAdsCanvas", [](eng::GameObject* parent) {
    // Blocking, so the player cannot press anything in the moment between asking for an
    // interstitial and its appearance.
    eng::GameObject* root = OverlayRoot(parent, "LoadingAdsCanvas", true);
    Picture(RectChild(root, "imgSpinner", {0, 80}, {128, 128}), "UI/Common/spinner");
    Caption(root, "Loading...", {0, -80});
    return root;
  });
  return prefab;
}

std::shared_ptr<const eng::Prefab> DefaultInternetNotAvailableTemplate() {
  static const auto prefab = MakePrefab("InternetNotAvailable", [](eng::GameObject* parent) {
    // Blocks the screen beneath like the loading overlay, but uses the lower sorting order so that
    // dialogs stay above it.
    eng::GameObject* root = OverlayRoot(parent, "InternetNotAvailable", true, kNoNetworkOrder);
    Picture(RectChild(root, "imgIcon", {0, 120}, {220, 220}), "UI/Common/icon_nointernet");
    Caption(root, "No internet connection", {0, -80});
    return root;
  });
  return prefab;
}

std::shared_ptr<const eng::Prefab> DefaultProgressNoticeTemplate() {
  static const auto prefab = MakePrefab("ProgressNotice", [](eng::GameObject* parent) {
    eng::GameObject* root = OverlayRoot(parent, "ProgressNotice", false);
    eng::GameObject* panel = RectChild(root, "imgPanel", {0, 420}, {960, 420});
    Picture(panel, "UI/Common/panel_small");
    // ProgressNotice::ShowFront finds this button through "imgPanel" and the text through
    // "imgPanel/txtMessage". Renaming either object would leave the notice without its press
    // handler or its message, with no error raised.
    panel->AddComponent<eng::Button>();
    // Below the panel's coloured band, dark on its light face.
    auto* t = RectChild(panel, "txtMessage", {0, -30}, {860, 320})->AddComponent<eng::Text>();
    t->fontSize = 36;
    t->color = {0.22f, 0.12f, 0.32f, 1};
    return root;
  });
  return prefab;
}

// Prefers the owner's template and falls back to the built-in one; with neither it returns null,
// which callers must check. The overlay is created under the owner and starts inactive, so it
// appears only when a caller activates it.
eng::GameObject* CreateOverlay(eng::Component& owner,
                               const std::shared_ptr<const eng::Prefab>& tmpl,
                               const std::shared_ptr<const eng::Prefab>& fallback) {
  const auto& use = tmpl ? tmpl : fallback;
  if (!use) return nullptr;
  eng::GameObject* go = eng::Instantiate(*use, &owner.gameObject());
  if (go) go->SetActive(false);
  return go;
}

}  // namespace Kestrune::notice
