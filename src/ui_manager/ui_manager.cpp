/*
 * Init files the scene's panels in dicUI, which FindUI reads, so it has to run before a panel can
 * be shown by index. ShowUI and HideUI drive the panel first and update lsShow afterwards, and the
 * visible queries look only at that list. A handle in either container may be empty, so the code
 * tests it or passes on null.
 */
#include "ui_manager/ui_manager.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace Core {

const char* UIIndexName(UIIndex index) {
  switch (index) {
    case UIIndex::UIGameplay:
      return "UIGameplay";
    case UIIndex::UILoading:
      return "UILoading";
    case UIIndex::UILose:
      return "UILose";
    case UIIndex::UILuckyDraw:
      return "UILuckyDraw";
    case UIIndex::UIMain:
      return "UIMain";
    case UIIndex::UIOption:
      return "UIOption";
    case UIIndex::UIRewardLogin:
      return "UIRewardLogin";
    case UIIndex::UISelectWeek:
      return "UISelectWeek";
    case UIIndex::UISkin:
      return "UISkin";
    case UIIndex::UIWin:
      return "UIWin";
    case UIIndex::UIReward:
      return "UIReward";
    case UIIndex::UIPause:
      return "UIPause";
    case UIIndex::UIRate:
      return "UIRate";
    case UIIndex::UINoInternet:
      return "UINoInternet";
    case UIIndex::COUNT:
      return "COUNT";
    case UIIndex::UINotyNewSong:
      return "UINotyNewSong";
    case UIIndex::UICalibration:
      return "UICalibration";
  }
  return "UIIndex(?)";
}

void UIManager::Init(const std::function<void()>& callback) {
  for (auto& handle : lsUI) {
    BaseUI* ui = handle.get();
    if (!ui) continue;
    ui->transform().SetParent(&transform(), false);
    ui->transform().StretchToParent();
    // Runs before uiIndex is read and before the panel is registered, and it runs for a duplicate
    // too.
    ui->OnInit();
    // A second panel under one index is a scene error: keep the first, say which.
    if (!dicUI.emplace(ui->uiIndex, handle).second) {
      eng::Debug::LogError(std::string("UIManager: two panels registered as ") +
                           UIIndexName(ui->uiIndex) + "; ignoring " + ui->gameObject().name());
    }
    // A rejected duplicate gets here as well: it stays a child of the manager, but hidden.
    ui->gameObject().SetActive(false);
  }
  if (callback) callback();
}

void UIManager::ShowUI(UIIndex uiIndex, UIParam* param, const std::function<void()>& callback) {
  BaseUI* ui = FindUI(uiIndex);
  if (!ui) {
    eng::Debug::LogError(std::string("UIManager: no panel registered as ") + UIIndexName(uiIndex));
    return;
  }
  // A panel that is already listed goes through the whole showing again but keeps its old place in
  // lsShow.
  bool listed = std::any_of(lsShow.begin(), lsShow.end(), [&](auto& h) { return h.get() == ui; });
  // The panel's hooks and the callback run before the panel is listed. The handle is tested after
  // them, so a panel that is gone by then is not added.
  eng::Handle<BaseUI> keep(ui);
  ui->ShowUI(param, callback);
  if (!listed && keep) lsShow.push_back(keep);
}

void UIManager::HideUI(BaseUI* ui, const std::function<void()>& callback) {
  if (!ui) return;
  ui->HideUI(callback);
  // Entries whose handle has become empty are swept out here too. The pointer is only compared,
  // not followed, since the callback has already run.
  std::erase_if(lsShow, [&](auto& h) { return h.get() == ui || !h; });
}

void UIManager::HideUI(UIIndex uiIndex, const std::function<void()>& callback) {
  // An index without a panel is passed over silently, while ShowUI logs an error for it.
  if (BaseUI* ui = FindUI(uiIndex)) HideUI(ui, callback);
}

BaseUI* UIManager::FindUIVisible(UIIndex uiIndex) const {
  for (auto& h : lsShow)
    if (h && h->uiIndex == uiIndex) return h.get();
  return nullptr;
}

BaseUI* UIManager::FindUI(UIIndex uiIndex) const {
  auto it = dicUI.find(uiIndex);
  return it == dicUI.end() ? nullptr : it->second.get();
}

std::vector<UIIndex> UIManager::ShownScreens() const {
  std::vector<UIIndex> out;
  for (auto& h : lsShow)
    if (h) out.push_back(h->uiIndex);
  return out;
}

std::vector<std::string> UIManager::ShownScreenNames() const {
  std::vector<std::string> out;
  for (UIIndex i : ShownScreens()) out.emplace_back(UIIndexName(i));
  return out;
}

bool UIManager::IsShown(UIIndex uiIndex) const {
  BaseUI* ui = FindUIVisible(uiIndex);
  // During a first ShowUI the panel is not in lsShow yet, so its hooks and callback still get
  // false here although its object has been activated.
  return ui && ui->gameObject().activeInHierarchy();
}

}  // namespace Core
