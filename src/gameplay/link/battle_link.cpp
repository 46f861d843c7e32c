#include "gameplay/link/battle_link.h"

#include "content/bundles/asset_bundle_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "ui_manager/ui_manager.h"

namespace Core {
namespace {
struct LinkState : eng::RuntimeService {
  BattleLink* link = nullptr;
};
}  // namespace

void BattleLink::GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong) {
  AssetBundleManager::Instance()->GetSongFromBundle(nameBundle, nameSong);
}

std::shared_ptr<const eng::AnimatorController> BattleLink::LoadAnimator(const std::string& name) {
  return AssetBundleManager::Instance()->LoadAnimator(name);
}

void BattleLink::AbandonSetup(const std::string& reason) {
  eng::Debug::LogError(reason + "; back to the song list");
  if (UIManager* ui = eng::FindObjectOfType<UIManager>()) {
    ui->HideUI(UIIndex::UILoading);
    ui->ShowUI(UIIndex::UISelectWeek);
  }
}

void BattleLink::LeaveLoading() {
  if (UIManager* ui = eng::FindObjectOfType<UIManager>()) {
    ui->HideUI(UIIndex::UILoading);
    ui->ShowUI(UIIndex::UISelectWeek);
  }
}

BattleLink& BattleLink::Get() {
  BattleLink* link = eng::Runtime::Current().Service<LinkState>().link;
  static BattleLink inert;
  return link ? *link : inert;
}

void BattleLink::Set(BattleLink* link) { eng::Runtime::Current().Service<LinkState>().link = link; }

}  // namespace Core
