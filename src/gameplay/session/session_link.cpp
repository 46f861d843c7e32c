/*
 * Passes the calls of the battle's screens, audio, stage objects and menus on to the session
 * controller, keeping no state of its own. Calls that need a session go through Gm(); those that
 * may arrive when there is none go through Found() and then do nothing or use a fallback. Bundle
 * songs and animators are asked of AssetBundleManager directly, without touching the session. A
 * new forwarder has to choose between the two lookups by whether it may bring a session into
 * being.
 */
#include "gameplay/session/session_link.h"

#include "content/bundles/asset_bundle_manager.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/runtime.h"

namespace Core {

namespace {
GameManager* Gm() { return GameManager::Instance(); }
// Looked up rather than made: a late advert callback must not create a session.
GameManager* Found() { return eng::FindObjectOfType<GameManager>(); }
struct LinkSlot : eng::RuntimeService {
  SessionLink link;
};
}  // namespace

// The link lives in a service of the current Runtime, not in a static, so the reference belongs to
// the run that is current at the time of the call.
SessionLink& SessionLink::Current() { return eng::Runtime::Current().Service<LinkSlot>().link; }

void SessionLink::SetGameState(GameState state) { Gm()->SetState(state); }
void SessionLink::OnButtonClickDown(int lane, double realTime) {
  Gm()->OnButtonClickDown(lane, realTime);
}
void SessionLink::OnButtonClickUp(int lane, double realTime) {
  Gm()->OnButtonClickUp(lane, realTime);
}
bool SessionLink::CheckPress(int lane) const { return Gm()->CheckPress(lane); }
void SessionLink::OnSetupGameplayUI(float timerSong) { Gm()->OnSetupGameplayUI(timerSong); }
void SessionLink::DisableGameContent() {
  if (GameManager* gm = Found()) gm->DisableGameContent();
}
void SessionLink::AbandonSetup(const std::string& reason) {
  if (GameManager* gm = Found()) gm->AbandonSetup(reason);
}
void SessionLink::SongFilesUnreadable(const std::string& reason) {
  if (GameManager* gm = Found()) gm->Load().FilesUnreadable(reason);
}
void SessionLink::GetSongFromBundle(const std::string& nameBundle, const std::string& nameSong) {
  AssetBundleManager::Instance()->GetSongFromBundle(nameBundle, nameSong);
}
std::shared_ptr<const eng::AnimatorController> SessionLink::LoadAnimator(const std::string& name) {
  return AssetBundleManager::Instance()->LoadAnimator(name);
}
// Leaving the loading screen has to work without a battle too, so this call has a fallback where
// the others simply do nothing.
void SessionLink::LeaveLoading() {
  if (GameManager* gm = Found())
    gm->Load().Leave();
  else
    NoBattle().LeaveLoading();
}
void SessionLink::HideFade() {
  if (GameManager* gm = Found()) gm->HideFade();
}
// With no save present the option reads as false.
bool SessionLink::OptionUpsroll() const {
  const GameSave* save = Gm()->Save();
  return save && save->OptionUpsroll;
}
void SessionLink::SetFirstOpen() {
  if (GameSave* save = Gm()->Save()) save->isFirstOpen = true;
}
void SessionLink::AddEventTime(float time, std::function<void()> action) {
  Gm()->Events().AddEventTime(time, std::move(action));
}
void SessionLink::AddToAction(const std::string& key, std::function<void()> action) {
  Gm()->Events().AddToAction(key, std::move(action));
}
void SessionLink::SetCharacter(CharacterType type, CharacterDataBinding* binding) {
  Gm()->Stage().SetCharacter(type, binding);
}
// Callers must expect null: there may be no session, and asking for the save does not make one.
GameSave* SessionLink::Save() const {
  GameManager* gm = Found();
  return gm ? gm->Save() : nullptr;
}
// Starting a song may create the session, so both setups use Gm(); restart, home and resume only
// make sense for one that exists and use Found().
void SessionLink::OnSetup(int indexSongOfWeek, int indexMod, int indexWeek, Difficult difficult) {
  Gm()->OnSetup(indexSongOfWeek, indexMod, indexWeek, difficult);
}
void SessionLink::OnSetupImported(const std::string& chartKey) { Gm()->OnSetupImported(chartKey); }
void SessionLink::RestartGame() {
  if (GameManager* gm = Found()) gm->RestartGame();
}
void SessionLink::GotoHome() {
  if (GameManager* gm = Found()) gm->GotoHome();
}
void SessionLink::ResumeGame() {
  if (GameManager* gm = Found()) gm->ResumeGame();
}
void SessionLink::UnloadCharacter() {
  if (GameManager* gm = Found()) gm->UnloadCharacter();
}

}  // namespace Core
