// A song of the songs folders in the battle: on a packaged catalogue stage, with the file's own
// chart, every note the player's (so the health bar follows the player alone) and the clip
// started so that the first arrow is seen coming.
#include <algorithm>

#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/import/song_library.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/chart/imported_chart.h"
#include "gameplay/session/battle_pictures.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/resources.h"

namespace Core {

namespace {

// The stage every imported song plays on: a packaged one, so nothing is downloaded for it.
constexpr int kStageMode = 0, kStageWeek = 0, kStageSong = 1;
// How far ahead of the music a note must lie for its arrow to come all the way down: with
// less, the battle lays silence before the clip.
constexpr double kFirstNoteAtLeast = 2.0;
// A first note later than this is a long intro: the clip starts kIntroKept before it.
constexpr double kLongIntro = 6.0;
constexpr double kIntroKept = 3.0;

}  // namespace

void GameManager::OnSetupImported(const std::string& chartKey) {
  // Normal: the arrows' speed and the hit windows.
  if (!BeginSetup(kStageSong, kStageMode, kStageWeek, Difficult::Normal)) return;

  const Import::ImportedChart* chart = nullptr;
  const Import::ImportedSong* found = Import::SongLibrary::FindByChart(chartKey, &chart);
  if (!found || !chart || chart->notes.empty()) {
    AbandonSetup("the imported chart " + chartKey + " is not in the songs folders");
    return;
  }
  std::string why;
  std::shared_ptr<eng::AudioClip> clip = Import::SongLibrary::LoadMusic(*found, why);
  if (!clip) {
    AbandonSetup("the music of " + found->file + " cannot be played: " + why);
    return;
  }

  auto play = std::make_shared<ImportedPlay>();
  play->chart = *chart;
  play->file = found->file;
  play->offset = found->offset;
  play->row.nameSong = found->title.empty() ? found->file : found->title;
  play->row.nameJson = chart->key;
  play->row.valueBeat = 1000.0f;
  play->row.isStream = false;
  const double first = chart->notes.front().time + play->offset;
  if (first < kFirstNoteAtLeast) {
    if (auto longer = eng::ClipWithLeadIn(*clip, kFirstNoteAtLeast - first)) {
      play->preRoll = kFirstNoteAtLeast - first;
      clip = std::move(longer);
    }
  } else if (first > kLongIntro) {
    play->clipStart = first - kIntroKept;
  }
  song_.imported = play;
  song_.configWeekData = ConfigMod::ConfigWeekData(kStageMode, kStageWeek);
  song_.configSongData = &play->row;
  song_.currentLevelName = play->row.nameSong;

  const GamePlaySongData* stage =
      ConfigGameplay::ConfigSongData(kStageMode, kStageWeek, kStageSong);
  if (!stage) {
    AbandonSetup("no stage for imported songs");
    return;
  }
  if (!load_.PackagedContentIn([this, chartKey] { OnSetupImported(chartKey); })) return;
  if (!load_.RequestStage(*stage)) return;
  addons_.Set({});
  PrepareBattlePictures(*this);
  SoundManager::Instance()->AddSoundBGM(std::move(clip), static_cast<float>(play->clipStart));
}

void GameManager::LoadImportedChart() {
  const ImportedPlay& play = *song_.imported;
  Import::ImportedChart moved = play.chart;
  const double shift = play.offset + play.preRoll;
  for (Import::ImportedNote& n : moved.notes) {
    n.time += shift;
    n.end += shift;
  }
  RootJsonItem records = ImportedChartRecords(moved);
  chart_.lsArrowDataItems = ImportedTimeline(records);
  chart_.songJsonItem = std::move(records.song);
}

}  // namespace Core
