/*
 * Runs one card of the song list, for a built-in song or an imported one. OnSetup and
 * OnSetupImported fill the same fields, and a non-empty importedFile is what later methods test to
 * tell the two kinds apart. Clicks on the difficulty, rate and pitch controls change the card's
 * fields and redraw the affected texts. StartSong then stores the chosen rate and hands the
 * session either a chart key or the song's indices. A card can be set up repeatedly, so
 * loadGeneration_ is raised to make older picture requests void.
 */
#include "menus/select_week/song_item.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "ads/advertisements.h"
#include "content/import/folder_import.h"
#include "content/import/song_library.h"
#include "content/save/best_results.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/judging/accuracy.h"
#include "gameplay/link/battle_link.h"
#include "gameplay/link/play_rate.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/audio.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
void PlayItemClick() { SoundManager::Instance()->PlaySoundFX(SoundIndex::Click, false); }
}  // namespace

const std::string& SongItem::ChartKey() const {
  // Static, because the function returns a reference and must have a lasting empty string to refer
  // to when the index fits no chart.
  static const std::string none;
  if (indexDifficult < 0 || indexDifficult >= static_cast<int>(chartKeys.size())) return none;
  return chartKeys[static_cast<size_t>(indexDifficult)];
}

void SongItem::ShowDifficulty() {
  const bool imported = IsImported();
  // Built-in songs show their difficulty as a sprite, imported ones as text; the two are switched
  // oppositely so that they never overlap.
  if (imgDifficult) imgDifficult->gameObject().SetActive(!imported);
  if (txtDifficult) {
    txtDifficult->gameObject().SetActive(imported);
    if (imported && indexDifficult < static_cast<int>(chartLabels.size()))
      txtDifficult->text = chartLabels[static_cast<size_t>(indexDifficult)];
  }
  if (!imported && imgDifficult && indexDifficult < static_cast<int>(lsSpriteDifficults.size())) {
    imgDifficult->sprite = lsSpriteDifficults[static_cast<size_t>(indexDifficult)];
    imgDifficult->SetNativeSize();
  }
}

void SongItem::ShowBest() {
  if (!txtScore) return;
  std::optional<BestResult> shown;
  bool any = false;
  if (IsImported()) {
    shown = BestResults::Get(BestResults::AtRate(BestResults::ChartKey(ChartKey()), ratePercent));
    // Keeps savedScore_ out of the text: OnSetupImported does not write it, so it may belong to
    // the card's earlier song.
    any = true;
  }
  for (int d = 0; d < 3 && !IsImported(); ++d) {
    const std::string key = BestResults::SongKey(indexMod, indexWeek, indexSong, d);
    // A best on one difficulty rules out the old single score for all three. With savedScore_ 5000
    // and a best only on difficulty 0, difficulty 2 reads "Score: 0"; with no bests at all it
    // reads "Score: 5000".
    if (BestResults::Get(key)) any = true;
    if (d == indexDifficult) shown = BestResults::Get(BestResults::AtRate(key, ratePercent));
  }
  // A save from before the bests were kept per difficulty has only its one score.
  std::string text = "Score: " + std::to_string(shown ? shown->score : any ? 0 : savedScore_);
  // A result with accuracy 0 shows its score alone, without grade or percentage.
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
  // The remainder cycles the frames: with 3 frames, song 7 gets frame 1. The empty check also
  // prevents a division by zero.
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
  // An empty importedFile makes IsImported false. It has to be cleared before ShowDifficulty and
  // ShowBest below, which would otherwise treat a reused card as an imported song.
  importedFile.clear();
  chartKeys.clear();
  chartLabels.clear();
  if (txtInfo) txtInfo->gameObject().SetActive(false);
  if (goInfo) goInfo->SetActive(false);
  if (goOffset) goOffset->SetActive(false);
  indexMod = mode;
  indexWeek = week;
  indexSong = song;
  price = songPrice;
  indexDifficult = 0;
  // The rate chosen last stays chosen: a player slowing songs down to learn them goes on so.
  ratePercent = PlayRate::Chosen().percent;
  keepPitch = PlayRate::Chosen().keepPitch;
  ShowRate();
  ShowDifficulty();

  // Set before ShowBest, which falls back on it.
  savedScore_ = score;
  ShowBest();
  if (txtNameSong) txtNameSong->text = nameSong;

  if (!imgIcon) return;
  imgIcon->transform().localScale = {0.6f, 0.6f, 1};
  imgIcon->sprite = loading;
  imgIcon->SetNativeSize();
  if (imgDifficult) imgDifficult->SetNativeSize();

  // Each request remembers the number it started with. If the card is set up for one song as 4 and
  // then for another as 5, the first picture finds 4 against 5 and is dropped.
  const int generation = ++loadGeneration_;
  auto request = eng::Resources::LoadAsync<eng::Sprite>(spritePath);
  eng::Handle<SongItem> self(this);
  // Weak: the request keeps this callback, so a strong copy here would keep both alive.
  std::weak_ptr<eng::ResourceRequest> weakRequest = request;
  request->OnCompleted([self, weakRequest, generation] {
    auto done = weakRequest.lock();
    if (!done || !self || self->loadGeneration_ != generation || !self->imgIcon) return;
    // When the asset is missing or not a sprite, the placeholder stays.
    if (auto sprite = std::dynamic_pointer_cast<const eng::Sprite>(done->asset))
      self->imgIcon->sprite = std::move(sprite);
    self->imgIcon->SetNativeSize();
    if (self->imgDifficult) self->imgDifficult->SetNativeSize();
  });
}

void SongItem::OnSetupImported(UISelectWeek* owner, const Import::ImportedSong& song, int index) {
  if (eng::Image* frame = Frame(); frame && !lsFrames.empty())
    frame->sprite = lsFrames[static_cast<size_t>(index) % lsFrames.size()];
  ShowBuyItem();  // free to play: no price, no advert
  parent = owner;
  importedFile = song.file;
  // No built-in song belongs to this card, so none of the three indices may point at one; the
  // chart key identifies the play instead.
  indexMod = indexWeek = indexSong = -1;
  price = 0;
  // The file's own charts, easiest (fewest notes a second) first.
  std::vector<size_t> order(song.charts.size());
  // Indices are sorted rather than the charts, as `song` is const. Densities of 6, 2 and 4 notes a
  // second give the order 1, 2, 0, and the stable sort leaves equal charts in file order.
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return song.charts[a].NotesPerSecond() < song.charts[b].NotesPerSecond();
  });
  chartKeys.clear();
  chartLabels.clear();
  for (size_t i : order) {
    const Import::ImportedChart& c = song.charts[i];
    chartKeys.push_back(c.key);
    // Keys and labels are pushed together, so one indexDifficult serves both lists. A meter of 0
    // or less is left out, giving "Hard" rather than "Hard 0".
    chartLabels.push_back(c.name + (c.meter > 0 ? " " + std::to_string(c.meter) : ""));
  }
  indexDifficult = 0;
  ShowDifficulty();
  ShowBest();
  if (txtNameSong) txtNameSong->text = song.title.empty() ? song.file : song.title;
  source = (song.artist.empty() ? std::string() : song.artist + " - ") +
           (song.source == Import::SourceKind::ManiaMap ? "beatmap" : "step file");
  offset = song.offset;
  ShowInfo();
  if (goInfo) goInfo->SetActive(true);
  if (goOffset) goOffset->SetActive(true);

  // This picture is set directly below, so a request still loading for the card's earlier song
  // must be voided or it would replace it.
  ++loadGeneration_;
  if (!imgIcon) return;
  imgIcon->transform().localScale = {0.6f, 0.6f, 1};
  auto picture = Import::SongLibrary::LoadPicture(song);
  imgIcon->sprite = picture ? std::shared_ptr<const eng::Sprite>(std::move(picture)) : loading;
  imgIcon->SetNativeSize();
}

void SongItem::ShowInfo() {
  if (!txtInfo) return;
  txtInfo->gameObject().SetActive(true);
  // Seconds become whole milliseconds: 0.03 reads "+30 ms". Only the plus is added by hand, since
  // to_string writes the minus itself.
  const long ms = std::lround(offset * 1000);
  txtInfo->text = source + ", offset " + (ms > 0 ? "+" : "") + std::to_string(ms) + " ms";
}

void SongItem::OnOffsetClick(int ms) {
  PlayItemClick();
  if (!IsImported()) return;
  // As the game's own offset: at most 300 ms either way.
  offset = std::clamp(offset + ms / 1000.0, -0.3, 0.3);
  Import::SongLibrary::SetOffset(importedFile, offset);
  ShowInfo();
}

void SongItem::OnInfoClick() {
  PlayItemClick();
  if (!parent) return;
  for (const Import::ImportedSong& s : Import::SongLibrary::Songs())
    if (s.file == importedFile) parent->ShowImportReport(Import::ImportReport({s}));
}

void SongItem::ClearCache() {
  // Raised first so that a request still running cannot put a picture back after the reset.
  ++loadGeneration_;
  if (imgIcon) imgIcon->sprite.reset();
}

void SongItem::ShowBuyItem() {
  if (goBought) goBought->SetActive(false);
  if (goPlay) goPlay->SetActive(true);
}

void SongItem::OnDifficultClick(int step) {
  PlayItemClick();
  const int count = static_cast<int>(IsImported() ? chartKeys.size() : lsSpriteDifficults.size());
  indexDifficult += step;
  // Wraps at both ends: of 3 choices, a step back from 0 goes to 2 and a step on from 2 goes to 0.
  if (indexDifficult < 0) indexDifficult = count - 1;
  if (indexDifficult >= count) indexDifficult = 0;
  // With an empty list a step back leaves the index at -1, which ShowDifficulty does not check
  // for; ChartKey does, so ShowBest can still run.
  if (count > 0) ShowDifficulty();
  ShowBest();
}

void SongItem::OnRateClick(int steps) {
  PlayItemClick();
  ratePercent = PlayRate::Stepped(ratePercent, steps);
  ShowRate();
  ShowBest();
}

void SongItem::OnKeepPitchClick() {
  PlayItemClick();
  // Can be switched on only where the engine supports it; switching off always works.
  keepPitch = !keepPitch && eng::CanKeepPitch();
  ShowRate();
}

void SongItem::ShowRate() {
  if (txtRate) {
    char text[16];
    // Hundredths to a factor: 95 reads "0.95x".
    std::snprintf(text, sizeof text, "%.2fx", ratePercent / 100.0);
    txtRate->text = text;
  }
  if (goKeepPitch) goKeepPitch->SetActive(eng::CanKeepPitch());
  if (txtKeepPitch) txtKeepPitch->text = keepPitch ? "Pitch: kept" : "Pitch: follows";
}

void SongItem::StartSong() {
  if (parent) UIManager::Instance()->HideUI(parent.get());
  // OnSetup reads this shared choice back, which is how the rate carries over to cards filled
  // later.
  PlayRate::Chosen() = {ratePercent, keepPitch};
  if (IsImported()) {
    MenuLink::Get().OnSetupImported(ChartKey());
    return;
  }
  MenuLink::Get().OnSetup(indexSong, indexMod, indexWeek, static_cast<Difficult>(indexDifficult));
}

void SongItem::OnPlayClick() {
  PlayItemClick();
  eng::Handle<SongItem> self(this);
  // May run long after the click, once an advert has closed, so it holds a handle and does nothing
  // if the card is gone.
  auto play = [self] {
    if (!self) return;
    self->StartSong();
    SoundManager::Instance()->StopAll();
  };
  auto* save = MenuLink::Get().Save();
  auto* ads = Kestrune::Ads::Advertisements::Instance();
  // The advert comes first only when all four conditions hold; without a save record or the ads
  // facade, or for an imported song, play starts at once.
  if (save && save->isFirstOpen && ads && !IsImported())
    ads->ShowInterstitial(play, "", true);
  else
    play();
}

void SongItem::OnBuyClick() {
  PlayItemClick();
  auto* save = MenuLink::Get().Save();
  // Having exactly the price is enough: 500 coins buy a 500-coin song and leave 0, so the balance
  // cannot go negative here.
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
        // Without an earned reward nothing starts, and the card keeps showing its price.
        if (!self || !earned) return;
        UISelectWeek::PlayOnce(self->indexMod, self->indexWeek, self->indexSong,
                               self->indexDifficult, self.get());
      },
      "play_song");
}

}  // namespace Core
