#include "gameplay/audio/sound_manager.h"

#include "content/bundles/download_progress.h"
#include "gameplay/link/battle_link.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/runtime.h"
#include "platform/sfx.h"
#include "ui_manager/click_sound.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
// The panels' close buttons click through the screen manager's hook, which the music player
// installs for the run once one exists.
struct PanelClick final : ClickSound, eng::RuntimeService {
  // The manager is looked up at each click, so the hook holds no pointer to a particular instance.
  void PlayClick() override { SoundManager::Instance()->PlaySoundFX(SoundIndex::Click, false); }
};
}  // namespace

void SoundManager::Awake() {
  ClickSound::Set(&eng::Runtime::Current().Service<PanelClick>());
  BuildSoundTable();
  bgmSource = GetComponent<eng::AudioSource>();
  // A manager made on demand has no source of its own; the music still needs one.
  if (!bgmSource) bgmSource = gameObject().AddComponent<eng::AudioSource>();
}

void SoundManager::BuildSoundTable() {
  dicSoundFXs.clear();
  for (const SoundFXItem& item : soundFXItems) {
    // Ready long before they play (the result jingles first of all).
    if (item.soundFXClip) item.soundFXClip->LoadAudioData();
    // emplace leaves an existing key untouched, which is how the first of two rows with the same
    // index wins.
    if (!dicSoundFXs.emplace(item.soundFXIndex, item).second)
      eng::Debug::LogError("SoundManager: sound index " +
                           std::to_string(static_cast<int>(item.soundFXIndex)) + " listed twice");
  }
}

const SoundFXItem* SoundManager::Row(SoundIndex index) {
  // Covers a table filled in after Awake, or a call that comes before it. The returned pointer
  // refers into dicSoundFXs and is good only until the next rebuild clears the map.
  if (dicSoundFXs.empty() && !soundFXItems.empty()) BuildSoundTable();
  auto it = dicSoundFXs.find(index);
  if (it == dicSoundFXs.end()) {
    eng::Debug::LogError("SoundManager: no sound for index " +
                         std::to_string(static_cast<int>(index)));
    return nullptr;
  }
  return &it->second;
}

void SoundManager::PlaySoundFX(SoundIndex index, bool isLoop) {
  if (const SoundFXItem* row = Row(index)) eng::sfx::Play(row->soundFXClip, isLoop);
}

void SoundManager::PauseSoundFX(SoundIndex index) {
  if (const SoundFXItem* row = Row(index))
    if (eng::AudioSource* s = eng::sfx::Find(row->soundFXClip.get())) eng::sfx::Stop(s);
}

bool SoundManager::CheckSoundFXAvailable(SoundIndex index) {
  const SoundFXItem* row = Row(index);
  eng::AudioSource* s = row ? eng::sfx::Find(row->soundFXClip.get()) : nullptr;
  return s && s->isPlaying();
}

void SoundManager::StopAll() { eng::sfx::StopAll(); }

void SoundManager::GetSongGameplay(int /*indexMod*/, const std::string& nameSong, bool isStream) {
  if (isStream) {
    SongLink::Get().GetSongFromBundle("inst-" + nameSong, nameSong);
    return;
  }
  UIManager* ui = UIManager::Instance();
  ui->ShowUI(UIIndex::UILoading);
  eng::Handle<BaseUI> loading(ui->FindUIVisible(UIIndex::UILoading));
  const std::string path = kSongPrefix + nameSong;
  std::shared_ptr<const eng::AudioClip> clip = eng::Resources::Load<eng::AudioClip>(path);
  // Decoded behind the loading screen and the countdown, not when the music starts.
  if (clip) clip->LoadAudioData();

  loadTween_.Kill();
  loadTween_ = eng::tween::To(
                   [loading](float v) {
                     if (auto* view = dynamic_cast<DownloadProgress*>(loading.get()))
                       view->ShowTextDownload(v);
                   },
                   0.0f, 1.0f, 1.0f, &gameObject())
                   .OnComplete([this, clip, path] {
                     if (isCancelLoading) return;
                     // Without its music the session cannot run: back to song selection
                     // rather than a loading screen that never ends, or a song of 0 s that
                     // ends in a loss at once (a file cut where its sound begins).
                     if (!clip) {
                       SongLink::Get().SongFilesUnreadable("song clip missing: " + path);
                       return;
                     }
                     if (clip->length <= 0) {
                       SongLink::Get().SongFilesUnreadable("song clip " + path + " holds no sound");
                       return;
                     }
                     UIManager::Instance()->HideUI(UIIndex::UILoading);
                     AddSoundBGM(clip);
                   });
}

void SoundManager::AddSoundBGM(std::shared_ptr<const eng::AudioClip> clip, float startAt) {
  startAt_ = startAt;
  if (clip) clip->LoadAudioData();
  lsSoundBGMs.clear();
  lsSoundBGMs.push_back(std::move(clip));
  SongLink::Get().OnSetupGameplayUI(GetSongLength());
}

float SoundManager::GetSongLength() const {
  if (lsSoundBGMs.empty() || !lsSoundBGMs[0]) return 0;
  return static_cast<float>(lsSoundBGMs[0]->length);
}

void SoundManager::PlaySoundBGM(float /*volume*/, bool /*isLoop*/) {
  if (!bgmSource) return;
  eng::AudioSource& src = *bgmSource;
  src.clip = lsSoundBGMs.empty() ? nullptr : lsSoundBGMs[0];
  if (startAt_ > 0) {
    src.Stop();
    src.setTime(startAt_);  // cues the Play below
  }
  src.Play();
  src.volume = 0;
  fadeTween_.Kill();
  eng::Handle<eng::AudioSource> h(&src);
  fadeTween_ = eng::tween::To(
      [h](float v) {
        if (h) h->volume = v;
      },
      0.0f, 1.0f, 0.25f, &gameObject());
}

void SoundManager::PauseSoundBGM() {
  if (bgmSource) bgmSource->Pause();
}

void SoundManager::ResumeSoundBGM() {
  if (bgmSource) bgmSource->UnPause();
}

void SoundManager::StopSoundBGM() {
  if (bgmSource) bgmSource->Stop();
}

float SoundManager::GetTimeBGM() const {
  // Callers get 0 both before a song has been given to the source and when there is no source.
  if (!bgmSource || !bgmSource->clip) return 0;
  return bgmSource->time();
}

}  // namespace Core
