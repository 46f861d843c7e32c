#pragma once
// Builders of the meta-game panels (skin shop, lucky draw, reward popup, daily login), called
// by the Main scene. Each returns the panel's screen component for UIManager::lsUI.
#include <string>

#include "menus/daily_login/ui_reward_login.h"
#include "menus/lucky_draw/ui_lucky_draw.h"
#include "menus/lucky_draw/ui_reward.h"
#include "menus/skin/ui_skin.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"

namespace Scenes {

Core::UISkin* BuildUISkinPanel(eng::GameObject* canvas);
Core::UILuckyDraw* BuildUILuckyDrawPanel(eng::GameObject* canvas);
Core::UIReward* BuildUIRewardPanel(eng::GameObject* canvas);
Core::UIRewardLogin* BuildUIRewardLoginPanel(eng::GameObject* canvas);

namespace meta_panel {

/// A button on `go` that calls `handler` on `screen` while the screen exists.
template <class T>
eng::Button* OnClick(eng::GameObject* go, T* screen, void (T::*handler)()) {
  eng::Handle<T> self(screen);
  auto* button = go->AddComponent<eng::Button>();
  button->onClick.AddListener([self, handler] {
    if (self) (self.get()->*handler)();
  });
  return button;
}

/// The full-screen dimmer, the popup panel and its title: the common frame of these panels.
/// Returns the panel's root (named `name`).
eng::GameObject* PopupFrame(eng::GameObject* canvas, const std::string& name,
                            const std::string& title);
/// The round close button at the popup's top right, calling `screen->OnCloseClick()`.
eng::GameObject* CloseButton(eng::GameObject* root, Core::BaseUI* screen);

}  // namespace meta_panel

}  // namespace Scenes
