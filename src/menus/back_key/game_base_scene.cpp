#include "menus/back_key/game_base_scene.h"

#include <functional>

#include "framework/base_dialog.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {

eng::GameObject* FindNamed(eng::GameObject& root, std::string_view name) {
  for (auto& child : root.children()) {
    if (child->name() == name && child->activeInHierarchy()) return child.get();
    if (auto* found = FindNamed(*child, name)) return found;
  }
  return nullptr;
}

// Presses a panel's own button, so the back key does exactly what the player's tap would.
bool Press(BaseUI* panel, std::string_view button) {
  if (!panel) return false;
  eng::GameObject* go = FindNamed(panel->gameObject(), button);
  return go && eng::ui::Tap(go);
}

bool InBattle(GameManager* gm) {
  return gm && (gm->State() == GameState::Playing || gm->State() == GameState::Ready);
}

}  // namespace

void GameBaseScene::OnBaseBack() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  // A dialog that must be answered, or a full-screen advert, keeps the key to itself.
  for (auto& box : Kestrune::BaseDialog::StackBox())
    if (box && box->gameObject().activeInHierarchy()) return;
  const std::vector<UIIndex> shown = ui->ShownScreens();
  if (shown.empty()) return;
  const UIIndex top = shown.back();
  if (eng::Time::timeScale() == 0 && top != UIIndex::UIPause) return;
  switch (top) {
    case UIIndex::UISelectWeek:
    case UIIndex::UILoading:
    case UIIndex::UIWin:
    case UIIndex::UILose:
      return;  // the hub asks nothing; results and loading wait for their own buttons
    case UIIndex::UIPause:
      Press(ui->FindUI(UIIndex::UIPause), "btnResume");
      return;
    case UIIndex::UIGameplay:
      if (InBattle(GameManager::Instance())) Press(ui->FindUI(UIIndex::UIGameplay), "btnPause");
      return;
    default:
      if (BaseUI* panel = ui->FindUI(top); panel && !panel->HoldsBackKey())
        Press(panel, "btnClose");
      return;
  }
}

void GameBaseScene::OnApplicationPause(bool paused) {
  if (!paused) return;
  UIManager* ui = UIManager::Instance();
  GameManager* gm = GameManager::Instance();
  if (!ui || gm == nullptr || gm->State() != GameState::Playing || ui->IsShown(UIIndex::UIPause))
    return;
  Press(ui->FindUI(UIIndex::UIGameplay), "btnPause");
}

}  // namespace Core
