#include "gameplay/session/session_listeners.h"

#include "content/bundles/download_progress.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/session/session_link.h"
#include "platform/engine/runtime.h"
#include "platform/engine/ui.h"
#include "ui_manager/ui_manager.h"

namespace Core {
namespace {
struct ListenerSlots : eng::RuntimeService {
  SessionBundleListener bundles;
};
}  // namespace

void SessionBundleListener::OnShowLoading() { UIManager::Instance()->ShowUI(UIIndex::UILoading); }

void SessionBundleListener::OnDownloadProgress(float fraction) {
  UIManager* ui = eng::FindObjectOfType<UIManager>();
  if (auto* view = ui ? ui->FindUIVisible<DownloadProgress>(UIIndex::UILoading) : nullptr)
    view->ShowTextDownload(fraction);
}

void SessionBundleListener::OnDownloadStalled() {
  UIManager* ui = eng::FindObjectOfType<UIManager>();
  if (auto* view = ui ? ui->FindUIVisible<DownloadProgress>(UIIndex::UILoading) : nullptr)
    view->OfferBack();
}

bool SessionBundleListener::IsLoadCancelled() const {
  SoundManager* sm = eng::FindObjectOfType<SoundManager>();
  return sm && sm->isCancelLoading;
}

void SessionBundleListener::OnSongReady(std::shared_ptr<const eng::AudioClip> clip) {
  SoundManager::Instance()->AddSoundBGM(std::move(clip));
}

void SessionBundleListener::OnLoadAbandoned() {
  if (GameManager* gm = eng::FindObjectOfType<GameManager>()) {
    gm->ReturnToSongList();
    return;
  }
  if (SoundManager* sm = eng::FindObjectOfType<SoundManager>()) sm->isCancelLoading = true;
  UIManager* ui = eng::FindObjectOfType<UIManager>();
  if (!ui) return;
  // Several downloads of one battle may fail; the player goes back once.
  if (ui->IsShown(UIIndex::UISelectWeek) && !ui->IsShown(UIIndex::UILoading)) return;
  ui->HideUI(UIIndex::UILoading);
  BattleLink::Get().DisableGameContent();
  // The battle faded the screen to black on setup; the song list has to be visible again.
  if (GameManager* gm = eng::FindObjectOfType<GameManager>()) gm->HideFade();
  ui->ShowUI(UIIndex::UISelectWeek);
}

void InstallSessionListeners() {
  auto& slots = eng::Runtime::Current().Service<ListenerSlots>();
  BattleLink::Set(&SessionLink::Current());
  AssetBundleListener::Set(&slots.bundles);
}

}  // namespace Core
