/*
 * Offers one featured song in a popup and starts it once a rewarded advert has been earned. ShowUI
 * either declines to open or arms a timer, while Update polls for an advert on each frame. Both go
 * by isCanCheckAdsAvailable, and whichever clears it first decides the outcome: a ready advert
 * swaps the loading picture for the play button, an expired wait hides the popup. After the
 * advert, OnAdsClick hands the song to UISelectWeek::PlayOnce.
 */
#include "menus/select_week/ui_noty_new_song.h"

#include "ads/advertisements.h"
#include "analytics/remote_config_manager.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/log.h"

namespace Core {

void UiNotyNewSong::ShowUI(UIParam* param, const std::function<void()>& callback) {
  if (!Kestrune::RemoteConfigManager::enablePopUpNewSong()) return;
  GameSave* save = MenuLink::Get().Save();
  bool bought = false;
  // Each index is checked before its level is read. Without a save, or with an index out of range,
  // bought stays false and the popup still opens.
  if (save && indexMod >= 0 && indexMod < static_cast<int>(save->ModeSaves.size())) {
    const auto& weeks = save->ModeSaves[static_cast<size_t>(indexMod)].weekSaves;
    if (indexWeek >= 0 && indexWeek < static_cast<int>(weeks.size())) {
      const auto& songs = weeks[static_cast<size_t>(indexWeek)].songSaves;
      if (indexSong >= 0 && indexSong < static_cast<int>(songs.size()))
        bought = songs[static_cast<size_t>(indexSong)].isBought;
    }
  }
  eng::Debug::Log(bought ? "True" : "False");
  if (bought) return;
  BaseUI::ShowUI(param, callback);

  // Drops a timer left from an earlier showing, which could otherwise close this one before its
  // own five seconds are up.
  waitTimer_.Dispose();
  eng::Handle<UiNotyNewSong> self(this);
  waitTimer_ = eng::rx::Timer(kWaitForAdvertSeconds).Subscribe([self](const int64_t&) {
    if (self && self->isCanCheckAdsAvailable) {
      self->isCanCheckAdsAvailable = false;
      self->Hide();
    }
  });
  waitTimer_.AddTo(this);
}

void UiNotyNewSong::OnEnable() { isCanCheckAdsAvailable = true; }

void UiNotyNewSong::Start() {
  if (btPlay) btPlay->gameObject().SetActive(false);
  if (imgLoading) imgLoading->gameObject().SetActive(true);
}

void UiNotyNewSong::Update() {
  if (!isCanCheckAdsAvailable || !Kestrune::RemoteConfigManager::enablePopUpNewSong()) return;
  auto* ads = Kestrune::Ads::Advertisements::Instance();
  if (!ads || !ads->IsRewardVideoAvailable()) return;
  isCanCheckAdsAvailable = false;
  if (imgLoading) imgLoading->gameObject().SetActive(false);
  if (btPlay) btPlay->gameObject().SetActive(true);
}

void UiNotyNewSong::OnAdsClick() {
  SoundManager::Instance()->PlaySoundFX(SoundIndex::Click, false);
  auto* ads = Kestrune::Ads::Advertisements::Instance();
  if (!ads) return;
  eng::Handle<UiNotyNewSong> self(this);
  ads->ShowRewardedVideo(
      [self](bool earned) {
        // An advert that was not earned starts nothing and leaves the popup open.
        if (!self || !earned) return;
        // The mode-0 start waits 0.5 s: it is owned by the song list, which stays up until
        // then, not by this popup, which hides at once.
        eng::Component* owner = self->parent ? static_cast<eng::Component*>(self->parent.get())
                                             : static_cast<eng::Component*>(self.get());
        UISelectWeek::PlayOnce(self->indexMod, self->indexWeek, self->indexSong,
                               self->indexDifficult, owner);
        self->Hide();
      },
      "play_song");
}

void UiNotyNewSong::Hide() { HideUI(); }

}  // namespace Core
