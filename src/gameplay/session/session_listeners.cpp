/*
 * Lets the bundle manager report a song's loading to the screens and the session, and ask the
 * session whether to go on. InstallSessionListeners connects both directions for a session; the
 * callbacks then reach it through the handle stored in the listener.
 */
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
  // Progress is dropped unless the loading screen is visible.
  if (auto* view = ui ? ui->FindUIVisible<DownloadProgress>(UIIndex::UILoading) : nullptr)
    view->ShowTextDownload(fraction);
}

void SessionBundleListener::OnDownloadStalled() {
  UIManager* ui = eng::FindObjectOfType<UIManager>();
  if (auto* view = ui ? ui->FindUIVisible<DownloadProgress>(UIIndex::UILoading) : nullptr)
    view->OfferBack();
}

bool SessionBundleListener::IsLoadCancelled() const {
  // Asked every frame by the bundle manager: a handle, not a search.
  GameManager* gm = session.get();
  // Without a session nothing counts as cancelled.
  return gm && gm->Load().Cancelled();
}

bool SessionBundleListener::IsStageReady() const {
  GameManager* gm = session.get();
  // Without a session there is no stage to wait for, so the answer is yes and loading is not held
  // up.
  return !gm || gm->Load().StageReady();
}

void SessionBundleListener::OnSongReady(std::shared_ptr<const eng::AudioClip> clip) {
  SoundManager::Instance()->AddSoundBGM(std::move(clip));
}

void SessionBundleListener::OnLoadAbandoned() {
  // The bundle manager has said why.
  if (GameManager* gm = session.get()) gm->Load().BackToSongList("");
}

void InstallSessionListeners(GameManager& session) {
  auto& slots = eng::Runtime::Current().Service<ListenerSlots>();
  // The session is set before the listener is registered, so the first callback already finds it.
  // Installing again points the same listener at the new session.
  slots.bundles.session = &session;
  BattleLink::Set(&SessionLink::Current());
  AssetBundleListener::Set(&slots.bundles);
}

}  // namespace Core
