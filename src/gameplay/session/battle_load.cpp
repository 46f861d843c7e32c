/*
 * Carries one battle from its requests to a ready stage, or back to the song list. Each streamed
 * piece takes a callback from Await, which raises pending_, and the stage is ready when the
 * callbacks have brought it to zero. Begin must run first, since it resets that count and bumps
 * battle_, the number by which late callbacks and the waiting coroutine notice that they belong to
 * an earlier battle. Failures end in BackToSongList, which marks the battle abandoned and tells
 * the sound manager to cancel.
 */
#include "gameplay/session/battle_load.h"

#include "content/bundles/asset_bundle_listener.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/catalogue/gameplay_records.h"
#include "content/catalogue/mod_records.h"
#include "framework/player_notice.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/late_content.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
// Searches from the start after each erase, so a match formed by the joined ends is removed too.
// `part` must not be empty, as an empty one is found every time and the loop would not end.
std::string RemoveAll(std::string text, const std::string& part) {
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
    text.erase(at, part.size());
  return text;
}
}  // namespace

SoundManager* BattleLoad::Sound() const {
  // Looked up once: a battle's loads ask every frame whether they were cancelled.
  if (!sound_) sound_ = SoundManager::Instance();
  return sound_.get();
}

// The count can restart at zero because the new battle_ makes earlier callbacks do nothing;
// otherwise a late one would lower this battle's count. Sound() is called for its lookup, since
// Cancelled reads sound_ without searching.
void BattleLoad::Begin() {
  abandoned_ = false;
  pending_ = 0;
  ++battle_;
  Sound();
}

// Counts the piece at once, before its request is made. Copies of the returned function share one
// `done` flag, so calling two copies still lowers pending_ once.
std::function<void()> BattleLoad::Await() {
  ++pending_;
  auto done = std::make_shared<bool>(false);
  // Through the session's handle: a download may finish after a reloaded scene took it away.
  return [owner = eng::Handle<GameManager>(&session_), done, battle = battle_] {
    if (!owner || *done) return;
    BattleLoad& load = owner->Load();
    if (battle != load.battle_) return;
    *done = true;
    --load.pending_;
  };
}

// When this returns true, `resume` is not called and the caller carries on by itself. Otherwise
// `resume` runs from the coroutine, and not at all if the battle is replaced, cancelled or its
// download fails.
bool BattleLoad::PackagedContentIn(std::function<void()> resume) {
  using State = eng::LateContent::State;
  if (eng::LateContent::Now() == State::In) return true;
  // A download that failed for an earlier battle is tried again for this one.
  eng::LateContent::Retry();
  if (UIManager* ui = UIManager::Instance()) ui->ShowUI(UIIndex::UILoading);
  session_.StartCoroutine(AwaitPackagedContent(battle_, std::move(resume)));
  return false;
}

eng::Routine BattleLoad::AwaitPackagedContent(uint64_t battle, std::function<void()> resume) {
  using State = eng::LateContent::State;
  AssetBundleListener& listener = AssetBundleListener::Get();
  AssetBundleManager::StallWatch stall;
  while (true) {
    // Comes before the state is read, so a battle the player left does not resume even if the
    // files arrive in the same frame.
    if (battle != battle_ || Cancelled()) co_return;
    const State state = eng::LateContent::Now();
    if (state == State::In) break;
    if (state == State::Failed) {
      const std::string cause = "stage-download";
      Kestrune::PlayerNotice::Tell(cause, "\"" + session_.Song().currentLevelName +
                                              "\" cannot start: its stage could not be "
                                              "downloaded. Check the connection and try again.");
      Kestrune::PlayerNotice::Clear(cause);
      BackToSongList("the stages' files could not be downloaded");
      co_return;
    }
    // Every frame, as a bundle's download does: the screen's own fill runs meanwhile.
    const float progress = eng::LateContent::Progress();
    listener.OnDownloadProgress(progress);
    if (stall.Stalled(progress)) listener.OnDownloadStalled();
    co_await eng::NextFrame{};
  }
  resume();
}

bool BattleLoad::RequestStage(const GamePlaySongData& stage) {
  // A packaged stage asset that is named but does not load leaves nothing to play on.
  if (!stage.isStreamAnimator && !stage.enemyAnimatorName.empty() &&
      !eng::LoadAnimatorController(stage.enemyAnimatorName)) {
    FilesUnreadable("the opponent " + stage.enemyAnimatorName + " cannot be loaded");
    return false;
  }
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  // Await() is evaluated as an argument, so the piece is already pending when the request starts,
  // even if its callback runs immediately. A name such as "Animator/X" is passed on as "X".
  if (stage.isStreamAnimator)
    bundles->CheckDownloadAnimator(RemoveAll(stage.enemyAnimatorName, "Animator/"), Await());
  eng::SpriteRenderer* bg = session_.Scene().bg.get();
  if (stage.isStreamBackground) {
    // The renderer may be gone when the picture arrives. The handle then skips the assignment, and
    // the piece is still marked in.
    eng::Handle<eng::SpriteRenderer> target(bg);
    bundles->CheckDownloadBg(RemoveAll(stage.spriteBgPath, "Backgrounds/"),
                             [target, in = Await()](std::shared_ptr<eng::Sprite> sprite) {
                               if (target) target->sprite = std::move(sprite);
                               in();
                             });
  } else {
    bg->sprite = eng::Resources::Load<eng::Sprite>(stage.spriteBgPath);
    // An empty path is a stage without a background, not a failure.
    if (!bg->sprite && !stage.spriteBgPath.empty()) {
      FilesUnreadable("the background " + stage.spriteBgPath + " cannot be loaded");
      return false;
    }
  }
  // A request may have sent the battle back while it was being made, so reaching this line is not
  // enough for success.
  return !abandoned_;
}

void BattleLoad::RequestAddons(const AddonList& addons) {
  AssetBundleManager* bundles = AssetBundleManager::Instance();
  for (auto& addon : addons) {
    auto* custom = dynamic_cast<const AddonCustomLevel*>(addon.get());
    if (!custom) continue;
    if (custom->path.IsDownloaded()) {
      bundles->StartDownloadAddon();
      continue;
    }
    const std::string remote = custom->path.remotePath;
    eng::Handle<AssetBundleManager> link(bundles);
    // A failed download does not call `in`, so the piece stays pending and the stage cannot become
    // ready for this battle.
    custom->path.Download(
        [link, remote, in = Await()](bool ok) {
          if (ok)
            in();
          else if (link)
            link->AbandonLoad("add-on " + remote + " could not be downloaded");
        },
        [](float) {});
  }
}

void BattleLoad::RequestSong(const ConfigSongData& song) {
  if (SoundManager* sm = Sound()) sm->GetSongGameplay(0, song.nameJson, song.isStream);
}

bool BattleLoad::Cancelled() const {
  if (abandoned_) return true;
  const SoundManager* sm = sound_.get();
  return sm && sm->isCancelLoading;
}

void BattleLoad::BackToSongList(const std::string& reason) {
  if (!reason.empty()) eng::Debug::LogError("GameManager: " + reason + "; back to the song list");
  session_.SetState(GameState::None);
  // Set together with the sound manager's flag before the UI is looked up, so the loads are
  // cancelled even when there is no UI to switch.
  abandoned_ = true;
  // Pending loads of this battle stop, and no music arrives later.
  if (SoundManager* sm = Sound()) sm->isCancelLoading = true;
  UIManager* ui = eng::FindObjectOfType<UIManager>();
  if (!ui) return;
  // A second failing load finds the song list already up and stops here, so the screens are
  // switched once, though its reason is still logged.
  if (ui->IsShown(UIIndex::UISelectWeek) && !ui->IsShown(UIIndex::UILoading)) return;
  ui->HideUI(UIIndex::UILoading);
  session_.DisableGameContent();
  session_.HideFade();
  ui->ShowUI(UIIndex::UISelectWeek);
}

// The first failure tells the player; later ones of the same battle are only logged. The test has
// to precede BackToSongList, which sets abandoned_.
void BattleLoad::FilesUnreadable(const std::string& reason) {
  if (!abandoned_) {
    // Told each time: the player may pick the same song again.
    const std::string cause = "song-files";
    Kestrune::PlayerNotice::Tell(cause, "\"" + session_.Song().currentLevelName +
                                            "\" cannot start: the song's files could not be read.");
    Kestrune::PlayerNotice::Clear(cause);
  }
  BackToSongList(reason);
}

// The empty reason keeps a player's own choice out of the error log.
void BattleLoad::Leave() { BackToSongList(""); }

}  // namespace Core
