/*
 * Runs the song-selection screen by filling one shared column of cards from the catalogue, the
 * daily hot list or the imported songs. Each tab handler turns on as many cards as it needs, fills
 * them, and calls ShowTabMarker to move the highlight and scroll to the top. Scores, purchases,
 * coins and the hot list live in the GameSave, which is fetched anew in each method and may be
 * null. OnSetUp opens mode 0 and redraws the hot list when the day has changed; Update keeps the
 * two badges current.
 */
#include "menus/select_week/ui_select_week.h"

#include <algorithm>
#include <stdexcept>

#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_skin.h"
#include "content/import/song_library.h"
#include "content/save/save_manager.h"
#include "framework/timer.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"
#include "menus/login_cycle/login_cycle.h"
#include "platform/engine/log.h"
#include "platform/wall_clock.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {

GameSave* Save() { return MenuLink::Get().Save(); }
UIManager* Screens() { return UIManager::Instance(); }
void PlayHubClick() { SoundManager::Instance()->PlaySoundFX(SoundIndex::Click, false); }

// Returns a pointer into the save itself, so writing through it changes the player's record. The
// result is null if an index is out of range at its level, and the pointer holds only until one of
// these vectors is resized.
SongSave* FindSongSave(GameSave& save, int mode, int week, int song) {
  if (mode < 0 || mode >= static_cast<int>(save.ModeSaves.size())) return nullptr;
  auto& weeks = save.ModeSaves[static_cast<size_t>(mode)].weekSaves;
  if (week < 0 || week >= static_cast<int>(weeks.size())) return nullptr;
  auto& songs = weeks[static_cast<size_t>(week)].songSaves;
  if (song < 0 || song >= static_cast<int>(songs.size())) return nullptr;
  return &songs[static_cast<size_t>(song)];
}

}  // namespace

// ShowTabMarker later hides just the mode marker held in goSelectMode, so a marker left on in the
// scene would stay lit beside the chosen one unless it is turned off here.
void UISelectWeek::OnInit() {
  for (auto& marker : lsImgSelectModes)
    if (marker) marker->SetActive(false);
  if (goSelectHot) goSelectHot->SetActive(false);
  if (goSelectMySongs) goSelectMySongs->SetActive(false);
  HideImportReport();
}

// A tab opens on its first card, wherever the last one was scrolled to.
void UISelectWeek::ShowTabMarker(eng::GameObject* marker) {
  // The old highlights go off before the new one comes on, so that tapping the current tab again
  // leaves it lit.
  if (goSelectMode) goSelectMode->SetActive(false);
  if (goSelectHot) goSelectHot->SetActive(false);
  if (goSelectMySongs) goSelectMySongs->SetActive(false);
  // The null test matters when goSelectMySongs is unset: a null marker would then compare equal to
  // it and bring up the report button on another tab.
  if (btnImportReport) btnImportReport->SetActive(marker && marker == goSelectMySongs.get());
  if (txtMySongsEmpty) txtMySongsEmpty->gameObject().SetActive(false);
  HideImportReport();
  if (marker) marker->SetActive(true);
  if (listScroll) listScroll->ScrollToTop();
}

void UISelectWeek::OnSetUp(UIParam* /*param*/) {
  RefreshVibrateIcon();
  SoundManager* sound = SoundManager::Instance();
  if (!sound->CheckSoundFXAvailable(SoundIndex::SoundMenu))
    sound->PlaySoundFX(SoundIndex::SoundMenu, true);
  LoadPreview(boyAnimator.get(), true);
  LoadPreview(girlAnimator.get(), false);

  eng::Handle<UISelectWeek> self(this);
  Kestrune::Timer::DelayedCall(
      0.5f,
      [self] {
        // The screen may be gone when the half second is over, hence the handle instead of a plain
        // this.
        if (!self) return;
        self->UpdateTextCoin();
        Screens()->ShowUI(UIIndex::UINotyNewSong);
      },
      this);

  // This goes through the tab's button handler, so opening the screen also plays the click sound.
  OnSelectMode(0);

  GameSave* save = Save();
  const int today = wallclock::DayOfYear();
  // Testing for a different day and not a later one also catches the new year, when the day number
  // drops back.
  if (save && save->CurrentDay != today) {
    save->CurrentDay = today;
    BuildNewHotList(*save);
  }
}

void UISelectWeek::Start() { RefreshCountdown(); }

void UISelectWeek::Update() {
  RefreshCountdown();
  GameSave* save = Save();
  if (!save) return;
  // Whenever a slot can be claimed, also after missed days.
  if (notifyReward) notifyReward->SetActive(LoginCycle::CanClaim(*save, wallclock::Now()));
  if (notifySpin) notifySpin->SetActive(timerCountdown <= 0);
}

// With an end time of 1000 and a clock at 940 the countdown is 60; at 1000 it is 0 and Update
// shows the spin badge; later it turns negative. Without a save the last value stays.
void UISelectWeek::RefreshCountdown() {
  if (GameSave* save = Save())
    timerCountdown = save->CountdownLuckyDraw - wallclock::SecondsSince0001();
}

void UISelectWeek::LoadPreview(eng::Animator* animator, bool isBoy) {
  if (!animator) return;
  // The old controller is let go before the unload so that this animator no longer keeps its
  // assets in use. Loading the new one first would hold both in memory at once.
  if (animator->runtimeAnimatorController) {
    animator->runtimeAnimatorController.reset();
    eng::Resources::UnloadUnusedAssets();
  }
  GameSave* save = Save();
  if (!save) return;
  const ConfigSkinData& skin = isBoy ? ConfigSkin::GetConfigSkinDataBoy(save->CurrentIndexBoy)
                                     : ConfigSkin::GetConfigSkinDataGirl(save->CurrentIndexGirl);
  animator->runtimeAnimatorController = eng::LoadAnimatorController(skin.skinAnimatorName);
}

void UISelectWeek::RefreshVibrateIcon() {
  GameSave* save = Save();
  if (imgVibrate && save) imgVibrate->sprite = save->VibrateOn ? spriteVibrateOn : spriteVibrateOff;
}

// If the catalogue lacks the song or there is no save, the card keeps its former content and an
// error is logged. A song that has no entry in the save is shown with score 0 and as not bought.
void UISelectWeek::SetupCard(SongItem& card, int mode, int week, int song) {
  const GamePlaySongData* data = ConfigGameplay::ConfigSongData(mode, week, song);
  GameSave* save = Save();
  if (!data || !save) {
    eng::Debug::LogError("UISelectWeek: no song at " + std::to_string(mode) + "," +
                         std::to_string(week) + "," + std::to_string(song));
    return;
  }
  const SongSave* saved = FindSongSave(*save, mode, week, song);
  card.OnSetup(this, mode, week, song, data->nameSong, data->characterPath,
               saved ? saved->score : 0, data->price, saved && saved->isBought);
}

void UISelectWeek::OnSelectMode(int index) {
  PlayHubClick();
  // A negative count would become a huge size_t and switch on every card, so it is raised to 0
  // first.
  const size_t shown = static_cast<size_t>(std::max(0, ConfigGameplay::GetAllSongInMode(index)));
  for (size_t i = 0; i < songItems.size(); ++i) {
    if (!songItems[i]) continue;
    songItems[i]->gameObject().SetActive(i < shown);
    if (i >= shown) songItems[i]->ClearCache();
  }
  // Runs after the surplus cards have cleared their caches, so that whatever they released can be
  // freed in this pass.
  eng::Resources::UnloadUnusedAssets();

  // Numbers the songs straight through all weeks: if week 0 has 3 songs, song 0 of week 1 lands on
  // card 3. The count runs on past the last card, so the error below can report the full number of
  // songs.
  size_t card = 0;
  for (int w = 0; w < ConfigGameplay::GetWeekLength(index); ++w)
    for (int s = 0; s < ConfigGameplay::GetSongLength(index, w); ++s, ++card)
      if (card < songItems.size() && songItems[card]) SetupCard(*songItems[card], index, w, s);
  if (card > songItems.size())
    eng::Debug::LogError("UISelectWeek: " + std::to_string(card) + " songs but only " +
                         std::to_string(songItems.size()) + " cards");

  eng::GameObject* marker = nullptr;
  if (index >= 0 && index < static_cast<int>(lsImgSelectModes.size()))
    marker = lsImgSelectModes[static_cast<size_t>(index)].get();
  ShowTabMarker(marker);
  // Must follow ShowTabMarker, which hides whatever goSelectMode holds and so needs the previous
  // marker there. An index without a marker stores null, and no mode is highlighted.
  goSelectMode = marker;
}

void UISelectWeek::OnNewHotClick() {
  PlayHubClick();
  for (size_t i = 0; i < songItems.size(); ++i)
    if (songItems[i])
      songItems[i]->gameObject().SetActive(i < static_cast<size_t>(NumberSongNewHot));
  // The mode stays remembered; only its highlight gives way to the hot tab's.
  ShowTabMarker(goSelectHot.get());
  GameSave* save = Save();
  if (!save) return;
  // List entries keep their catalogue position, so SetupCard finds the same price, score and
  // purchase as on the song's own mode tab.
  for (size_t j = 0; j < save->NewHotListSongs.size() && j < songItems.size(); ++j) {
    const HotNewSong& hot = save->NewHotListSongs[j];
    if (songItems[j]) SetupCard(*songItems[j], hot.indexMode, hot.indexWeek, hot.indexSong);
  }
}

void UISelectWeek::OnMySongsClick() {
  PlayHubClick();
  // Read afresh each time the tab opens: songs copied in meanwhile show (unchanged files come
  // from their converted copies).
  Import::SongLibrary::Scan();
  const auto songs = Import::SongLibrary::Playable();
  // With 20 cards and 23 songs this adds 3, which then stay in songItems for later visits. A null
  // from addCard ends the loop, as the size would never catch up; songs beyond the last card are
  // then not listed.
  while (songItems.size() < songs.size() && addCard)
    if (SongItem* card = addCard())
      songItems.emplace_back(card);
    else
      break;
  for (size_t i = 0; i < songItems.size(); ++i) {
    if (!songItems[i]) continue;
    songItems[i]->gameObject().SetActive(i < songs.size());
    if (i >= songs.size()) songItems[i]->ClearCache();
  }
  for (size_t i = 0; i < songs.size() && i < songItems.size(); ++i)
    if (songItems[i]) songItems[i]->OnSetupImported(this, *songs[i], static_cast<int>(i));
  ShowTabMarker(goSelectMySongs.get());
  // Comes after ShowTabMarker, which hides this hint on each change of tab.
  if (txtMySongsEmpty && songs.empty()) {
    txtMySongsEmpty->text =
        "No songs yet: copy StepMania song folders or osu!mania beatmaps "
        "(.osz) into " +
        Import::SongLibrary::SongsFolder();
    txtMySongsEmpty->gameObject().SetActive(true);
  }
}

void UISelectWeek::OnImportReportClick() {
  PlayHubClick();
  ShowImportReport(Import::SongLibrary::Report());
}

void UISelectWeek::ShowImportReport(const std::string& text) {
  if (txtImportReport) txtImportReport->text = text;
  if (goImportReport) goImportReport->SetActive(true);
}

void UISelectWeek::HideImportReport() {
  if (goImportReport) goImportReport->SetActive(false);
}

void UISelectWeek::BuildNewHotList(GameSave& save) {
  save.NewHotListSongs.clear();
  // Counted first so that a catalogue with too few songs outside mode 0 gives a short list
  // instead of drawing for ever.
  int available = 0;
  for (int m = 1; m < ConfigGameplay::GetModeLength(); ++m)
    available += ConfigGameplay::GetAllSongInMode(m);
  // With 12 songs available the list gets 12 and a warning is logged; with 50 it gets 20.
  const int wanted = std::min(NumberSongNewHot, available);
  if (wanted < NumberSongNewHot)
    eng::Debug::LogWarning("UISelectWeek: only " + std::to_string(available) +
                           " songs outside mode 0 for the hot list of " +
                           std::to_string(NumberSongNewHot));
  while (static_cast<int>(save.NewHotListSongs.size()) < wanted) {
    HotNewSong hot;
    // The order is fixed: the range for the week depends on the mode just drawn, and the range for
    // the song on both.
    hot.indexMode = wallclock::Random::Range(1, ConfigGameplay::GetModeLength());
    hot.indexWeek = wallclock::Random::Range(0, ConfigGameplay::GetWeekLength(hot.indexMode));
    hot.indexSong =
        wallclock::Random::Range(0, ConfigGameplay::GetSongLength(hot.indexMode, hot.indexWeek));
    if (!ConfigGameplay::ConfigSongData(hot.indexMode, hot.indexWeek, hot.indexSong)) continue;
    // A repeat is thrown away without growing the list, so the loop draws again until the wanted
    // number of distinct songs is reached.
    if (std::find(save.NewHotListSongs.begin(), save.NewHotListSongs.end(), hot) !=
        save.NewHotListSongs.end())
      continue;
    save.NewHotListSongs.push_back(hot);
  }
}

void UISelectWeek::OnCloseClick() {
  BaseUI::OnCloseClick();
  Screens()->ShowUI(UIIndex::UISelectWeek);
}

void UISelectWeek::OnSelectWeekClick() { Screens()->ShowUI(UIIndex::UISelectWeek); }

void UISelectWeek::OnOptionClick() {
  PlayHubClick();
  Screens()->ShowUI(UIIndex::UIOption);
}

void UISelectWeek::OnRateClick() {
  PlayHubClick();
  Screens()->ShowUI(UIIndex::UIRate);
}

void UISelectWeek::OnRatingClick() {
  GameSave* save = Save();
  if (!save) return;
  // The flag sits in the save and not in this screen, so setting the screen up afresh does not
  // bring the popup back.
  if (save->ShowRatingNewHot) Screens()->ShowUI(UIIndex::UIRate);
  save->ShowRatingNewHot = false;
}

void UISelectWeek::OnSkinClick() {
  PlayHubClick();
  Screens()->ShowUI(UIIndex::UISkin);
  Screens()->HideUI(this);
}

void UISelectWeek::OnRewardLoginClick() {
  PlayHubClick();
  Screens()->ShowUI(UIIndex::UIRewardLogin);
}

void UISelectWeek::OnLuckyDrawClick() {
  PlayHubClick();
  Screens()->ShowUI(UIIndex::UILuckyDraw);
}

void UISelectWeek::OnVibrateClick() {
  PlayHubClick();
  if (GameSave* save = Save()) save->VibrateOn = !save->VibrateOn;
  RefreshVibrateIcon();
}

// No coins are taken here, so the caller must deduct the price first for the written save and the
// coin text to include it. Indices that match no song mark nothing, yet the save is still written.
void UISelectWeek::OnSaveSongData(int indexMode, int indexWeek, int indexSong) {
  GameSave* save = Save();
  if (!save) return;
  if (SongSave* song = FindSongSave(*save, indexMode, indexWeek, indexSong)) song->isBought = true;
  // A failure leaves the purchase in the record; the next autosave tries again.
  SaveManager::Instance()->SaveProgress();
  UpdateTextCoin();
}

// A list that is not shown needs no refresh, because OnSetUp updates the coin text half a second
// after it next opens.
void UISelectWeek::RefreshShownCoins() {
  if (auto* list = UIManager::Instance()->FindUIVisible<UISelectWeek>(UIIndex::UISelectWeek))
    list->UpdateTextCoin();
}

void UISelectWeek::UpdateTextCoin() {
  GameSave* save = Save();
  if (txtCoin && save) txtCoin->text = std::to_string(save->Coin);
}

void UISelectWeek::PlayOnce(int indexMode, int indexWeek, int indexSong, int indexDifficult,
                            eng::Component* owner) {
  // Captures plain numbers by value, since the delayed start runs after this call has returned and
  // its arguments are gone.
  auto start = [indexMode, indexWeek, indexSong, indexDifficult] {
    Screens()->HideUI(UIIndex::UISelectWeek);
    // OnSetup takes the song first, then mode and week, unlike PlayOnce. All three are ints, so
    // the compiler would not notice a mix-up.
    MenuLink::Get().OnSetup(indexSong, indexMode, indexWeek,
                            static_cast<Difficult>(indexDifficult));
  };
  // The owner matters for mode 0 alone; other modes start before this call returns.
  if (indexMode != 0)
    start();
  else
    Kestrune::Timer::DelayedCall(0.5f, start, owner);
}

}  // namespace Core
