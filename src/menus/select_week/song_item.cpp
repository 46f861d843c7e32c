#include "menus/select_week/song_item.h"

#include "ads/advertisements.h"
#include "content/save/best_results.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/judging/accuracy.h"
#include "gameplay/link/battle_link.h"
#include "menus/select_week/ui_select_week.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
void PlayItemClick() { SoundManager::Instance()->PlaySoundFX(SoundIndex::Click, false); }
}  // namespace

void SongItem::ShowBest() {
  if (!txtScore) return;
  std::optional<BestResult> shown;
  bool any = false;
  for (int d = 0; d < 3; ++d) {
    const std::string key = BestResults::SongKey(indexMod, indexWeek, indexSong, d);
    if (BestResults::Get(key)) any = true;
    if (d == indexDifficult) shown = BestResults::Get(BestResults::AtRate(key, ratePercent));
  }
  // A save from before the bests were kept per difficulty has only its one score.
  std::string text = "Score: " + std::to_string(shown ? shown->score : any ? 0 : savedScore_);
  if (shown && shown->accuracy > 0)
    text +=
        "  " +
        Accuracy::Mark(Accuracy::GradeOf(shown->accuracy), shown->fullCombo, shown->allPerfect) +
        " " + Accuracy::PercentText(shown->accuracy);
  txtScore->text = text;
}

void SongItem::OnSetup(UISelectWeek* owner, int mode, int week, int song,
                       const std::string& nameSong, const std::string& spritePath, int score,
                       int songPrice, bool isBought) {
  if (eng::Image* frame = Frame(); frame && !lsFrames.empty())
    frame->sprite = lsFrames[static_cast<size_t>(song) % lsFrames.size()];
  if (isBought) {
    ShowBuyItem();
  } else {
    if (goBought) goBought->SetActive(true);
    if (goPlay) goPlay->SetActive(false);
    if (txtPrice) txtPrice->text = std::to_string(songPrice);
  }

  parent = owner;
  indexMod = mode;
  indexWeek = week;
  indexSong = song;
  price = songPrice;
  indexDifficult = 0;
  if (imgDifficult && !lsSpriteDifficults.empty()) imgDifficult->sprite = lsSpriteDifficults[0];

  savedScore_ = score;
  ShowBest();
  if (txtNameSong) txtNameSong->text = nameSong;

  if (!imgIcon) return;
  imgIcon->transform().localScale = {0.6f, 0.6f, 1};
  imgIcon->sprite = loading;
  imgIcon->SetNativeSize();
  if (imgDifficult) imgDifficult->SetNativeSize();

  const int generation = ++loadGeneration_;
  auto request = eng::Resources::LoadAsync<eng::Sprite>(spritePath);
  eng::Handle<SongItem> self(this);
  // Weak: the request keeps this callback, so a strong copy here would keep both alive.
  std::weak_ptr<eng::ResourceRequest> weakRequest = request;
  request->OnCompleted([self, weakRequest, generation] {
    auto done = weakRequest.lock();
    if (!done || !self || self->loadGeneration_ != generation || !self->imgIcon) return;
    if (auto sprite = std::dynamic_pointer_cast<const eng::Sprite>(done->asset))
      self->imgIcon->sprite = std::move(sprite);
    self->imgIcon->SetNativeSize();
    if (self->imgDifficult) self->imgDifficult->SetNativeSize();
  });
}

void SongItem::ClearCache() {
  ++loadGeneration_;
  if (imgIcon) imgIcon->sprite.reset();
}

void SongItem::ShowBuyItem() {
  if (goBought) goBought->SetActive(false);
  if (goPlay) goPlay->SetActive(true);
}

void SongItem::OnDifficultClick(int step) {
  PlayItemClick();
  const int count = static_cast<int>(lsSpriteDifficults.size());
  indexDifficult += step;
  if (indexDifficult < 0) indexDifficult = count - 1;
  if (indexDifficult >= count) indexDifficult = 0;
  if (imgDifficult && count > 0) {
    imgDifficult->sprite = lsSpriteDifficults[static_cast<size_t>(indexDifficult)];
    imgDifficult->SetNativeSize();
  }
  ShowBest();
}

void SongItem::StartSong() {
  if (parent) UIManager::Instance()->HideUI(parent.get());
  MenuLink::Get().OnSetup(indexSong, indexMod, indexWeek, static_cast<Difficult>(indexDifficult));
}

void SongItem::OnPlayClick() {
  PlayItemClick();
  eng::Handle<SongItem> self(this);
  auto play = [self] {
    if (!self) return;
    self->StartSong();
    SoundManager::Instance()->StopAll();
  };
  auto* save = MenuLink::Get().Save();
  auto* ads = Kestrune::Ads::Advertisements::Instance();
  if (save && save->isFirstOpen && ads)
    ads->ShowInterstitial(play, "", true);
  else
    play();
}

void SongItem::OnBuyClick() {
  PlayItemClick();
  auto* save = MenuLink::Get().Save();
  if (!save || save->Coin < price) return;
  save->Coin -= price;
  ShowBuyItem();
  if (parent) parent->OnSaveSongData(indexMod, indexWeek, indexSong);
}

void SongItem::OnAdsClick() {
  PlayItemClick();
  auto* ads = Kestrune::Ads::Advertisements::Instance();
  if (!ads) return;
  eng::Handle<SongItem> self(this);
  ads->ShowRewardedVideo(
      [self](bool earned) {
        if (!self || !earned) return;
        UISelectWeek::PlayOnce(self->indexMod, self->indexWeek, self->indexSong,
                               self->indexDifficult, self.get());
      },
      "play_song");
}

}  // namespace Core
