/*
 * Carries out a panel's own half of showing and hiding. The list of shown panels belongs to
 * UIManager, so a close click goes through the manager, which calls back into HideUI here and then
 * drops the panel from that list.
 */
#include "ui_manager/base_ui.h"

#include "ui_manager/click_sound.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void BaseUI::Awake() { rectTrans = &transform(); }

void BaseUI::ShowUI(UIParam* param, const std::function<void()>& callback) {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  // Only OnSetUp receives the parameter; OnShow is called with null.
  OnSetUp(param);
  OnShow(nullptr);
  if (callback) callback();
}

void BaseUI::HideUI(const std::function<void()>& callback) {
  OnHide();
  gameObject().SetActive(false);
  if (callback) callback();
}

void BaseUI::OnCloseClick() {
  ClickSound::Play();
  UIManager::Instance()->HideUI(this);
}

}  // namespace Core
