/*
 * Routes the Get() of every face to the one link installed for the current run, or to a shared
 * NoBattle when there is none. NoBattle takes bundles straight from the bundle manager and answers
 * a set-up that cannot go on by logging the reason and returning to the song list.
 */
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

// Looked up on each call, so a link set or removed later shows at the next Get(); a reference
// already held does not follow.
BattleLink& Installed() {
  BattleLink* link = eng::Runtime::Current().Service<LinkState>().link;
  static NoBattle none;
  return link ? *link : none;
}

void BackToSongList() {
  // With no UIManager found there is no screen to change, and nothing happens.
  if (UIManager* ui = eng::FindObjectOfType<UIManager>()) {
    ui->HideUI(UIIndex::UILoading);
    ui->ShowUI(UIIndex::UISelectWeek);
  }
}
}  // namespace

ScreenLink& ScreenLink::Get() { return Installed(); }
SongLink& SongLink::Get() { return Installed(); }
StageLink& StageLink::Get() { return Installed(); }
MenuLink& MenuLink::Get() { return Installed(); }

void BattleLink::Set(BattleLink* link) { eng::Runtime::Current().Service<LinkState>().link = link; }

void NoBattle::GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong) {
  AssetBundleManager::Instance()->GetSongFromBundle(nameBundle, nameSong);
}

std::shared_ptr<const eng::AnimatorController> NoBattle::LoadAnimator(const std::string& name) {
  return AssetBundleManager::Instance()->LoadAnimator(name);
}

void NoBattle::AbandonSetup(const std::string& reason) {
  eng::Debug::LogError(reason + "; back to the song list");
  BackToSongList();
}

void NoBattle::OnSetupImported(const std::string& chartKey) {
  AbandonSetup("no battle to play the imported chart " + chartKey);
}

void NoBattle::LeaveLoading() { BackToSongList(); }

}  // namespace Core
