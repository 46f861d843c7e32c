#pragma once
// Builders of the result, pause, options and rating panels, called by the Main scene. Each
// returns the panel's screen component for UIManager::lsUI.
#include <string>

#include "menus/option/ui_calibration.h"
#include "menus/option/ui_option.h"
#include "menus/option/ui_rate.h"
#include "menus/result/ui_lose.h"
#include "menus/result/ui_pause.h"
#include "menus/result/ui_win.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

Core::UIWin* BuildUIWinPanel(eng::GameObject* canvas);
/// The play summary box of the win and lose screens, centred at `pos`.
Core::ResultSummary* BuildResultSummary(eng::GameObject* parent, eng::Vec2 pos);
Core::UILose* BuildUILosePanel(eng::GameObject* canvas);
Core::UIPause* BuildUIPausePanel(eng::GameObject* canvas);
Core::UIOption* BuildUIOptionPanel(eng::GameObject* canvas);
/// The tap-along calibration screen opened from the options (it builds its own beat).
Core::UICalibration* BuildUICalibrationPanel(eng::GameObject* canvas);
/// `storeLink` is the game's app-store page (a setting of the build).
Core::UIRate* BuildUIRatePanel(eng::GameObject* canvas, const std::string& storeLink);

namespace result_panel {

/// A button with a picture (and a caption when given) calling `handler` while `screen` lives.
template <class T>
eng::Button* ButtonOn(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                      eng::Vec2 size, const std::string& sprite, T* screen, void (T::*handler)(),
                      const std::string& caption = {}) {
  eng::GameObject* go = panel::Rect(parent, name, pos, size);
  panel::AddImage(go, sprite);
  if (!caption.empty()) panel::AddText(panel::Fill(go, "Text"), caption, 56);
  auto* button = go->AddComponent<eng::Button>();
  eng::Handle<T> self(screen);
  button->onClick.AddListener([self, handler] {
    if (self) (self.get()->*handler)();
  });
  return button;
}

/// The dimmed full-screen root named `name` with a banner picture at the top.
inline eng::GameObject* Screen(eng::GameObject* canvas, const std::string& name,
                               const std::string& banner, float bannerY = 560) {
  eng::GameObject* root = panel::DimmedRoot(canvas, name, 0.7f);
  panel::AddImage(panel::Rect(root, "imgBanner", {0, bannerY}, {860, 230}), banner);
  return root;
}

/// The win or lose screen `T` under its banner, with the play summary in its middle.
template <class T>
T* EndOfSongScreen(eng::GameObject* canvas, const std::string& name, const std::string& banner) {
  eng::GameObject* root = Screen(canvas, name, banner, 720);
  auto* ui = root->AddComponent<T>();
  ui->summary = BuildResultSummary(root, {0, 325});
  return ui;
}

}  // namespace result_panel

}  // namespace Scenes
