#include "gameplay/session/game_manager.h"

#include "analytics/analytics_sdk_init.h"
#include "content/bundles/asset_bundle_manager.h"
#include "framework/settings_dialog.h"
#include "gameplay/arrows/arrow.h"
#include "gameplay/arrows/combo_correct.h"
#include "gameplay/arrows/target_arrow.h"
#include "gameplay/session/battle_pictures.h"
#include "gameplay/session/session_listeners.h"
#include "gameplay/ui/play_settings.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/render.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "platform/haptics.h"
#include "platform/pool.h"

namespace Core {

void GameManager::SetTimerSong(float value) {
  timerSong_ = value;
  if (value >= 0 && uiGameplay) uiGameplay->UpdateTimerText(value);
}

int GameManager::TotalPlay() { return eng::PlayerPrefs::GetInt(TotalPlayKey, 0); }
void GameManager::SetTotalPlay(int value) { eng::PlayerPrefs::SetInt(TotalPlayKey, value); }
int GameManager::TotalWin() { return eng::PlayerPrefs::GetInt(TotalWinKey, 0); }
void GameManager::SetTotalWin(int value) { eng::PlayerPrefs::SetInt(TotalWinKey, value); }

void GameManager::Awake() {
  // A reloaded game scene brings a controller wired to its own panels; the one kept from the
  // last load points at panels that went with that scene, so this one takes over.
  for (GameManager* older : eng::FindObjectsOfType<GameManager>())
    if (older != this) eng::Destroy(&older->gameObject());
  Kestrune::detail::RunState<Kestrune::detail::SingletonMonoState<GameManager>>().singleton = this;
  InstallSessionListeners(*this);
  ArrowHost::Set(&Host());
  SaveManager::RegisterSession(this);
  eng::Application::setTargetFrameRate(60);
  gameObject().MarkPersistent();
  sizeScreen = static_cast<float>(eng::Screen::height()) / static_cast<float>(eng::Screen::width());
  if (sizeScreen > 2.1f)
    if (auto* cam = eng::Camera::main()) cam->orthographicSize = 8.5f;
  lsArrowDataItems.reserve(4096);
  eventTime.reserve(64);
}

void GameManager::Start() {
  if (goGameplayContent) goGameplayContent->SetActive(false);
  gameSave = SaveManager::Instance()->LoadGame();
  AssetBundleManager::Instance()->RemoteConfigUpdate();
  UIManager::Instance()->Init([] { UIManager::Instance()->ShowUI(UIIndex::UISelectWeek); });
  if (imgFade) imgFade->gameObject().SetActive(false);
  haptics::Init();
  Kestrune::SettingsDialog::ApplyStored();
  Kestrune::AnalyticsSdkInit::Init();
}

void GameManager::DoFadeIn() {
  if (!imgFade) return;
  imgFade->gameObject().SetActive(true);
  fade_.Kill();
  fade_ = eng::tween::Fade(*imgFade, 1, 1);
}

void GameManager::HideFade() {
  fade_.Kill();
  if (imgFade) imgFade->gameObject().SetActive(false);
}

void GameManager::DoFadeOut() {
  SetTotalPlay(TotalPlay() + 1);
  if (!imgFade) return;
  fade_.Kill();
  fade_ = eng::tween::Fade(*imgFade, 0, 1).OnComplete([img = imgFade] {
    if (img) img->gameObject().SetActive(false);
  });
}

void GameManager::CheckSceneReferences() {
  if (referencesChecked_) return;
  referencesChecked_ = true;
  const auto need = [this](bool present, const char* what) {
    if (!present)
      eng::detail::ReportMisuse("GameManager on '" + gameObject().Path() + "' has no " + what +
                                "; the Main scene's builder sets it");
  };
  need(static_cast<bool>(uiGameplay), "gameplay screen (uiGameplay)");
  need(static_cast<bool>(goGameplayContent), "gameplay content (goGameplayContent)");
  need(static_cast<bool>(imgFade), "fade image (imgFade)");
  need(static_cast<bool>(bg), "background (bg)");
  need(boyDefault && girlDefault && bossDefault, "default characters");
  need(lsContainSpawnArrows.size() == 4 && lsContainSpawnEnemyArrows.size() == 4,
       "lane parents for both sides (lsContainSpawnArrows, lsContainSpawnEnemyArrows)");
  need(lsArrowTemplates.size() == 4, "arrow template per lane (lsArrowTemplates)");
  need(comboCorrect && comboPrefab, "combo popup (comboCorrect, comboPrefab)");
  need(difficultSettingItems.size() == 3, "setting per difficulty (difficultSettingItems)");
}

void GameManager::OnSetup(int songIndex, int modIndex, int weekIndex, Difficult diff) {
  CheckSceneReferences();
  DoFadeIn();
  load_.Begin();
  if (goGameplayContent) goGameplayContent->SetActive(true);
  gameState = GameState::None;
  indexSongOfWeek = songIndex;
  indexMod = modIndex;
  indexWeek = weekIndex;
  difficult = diff;

  configWeekData = ConfigMod::ConfigWeekData(indexMod, indexWeek);
  if (!configWeekData || indexSongOfWeek < 0 ||
      indexSongOfWeek >= static_cast<int>(configWeekData->configSongDatas.size())) {
    AbandonSetup("OnSetup: no song at " + std::to_string(indexMod) + "," +
                 std::to_string(indexWeek) + "," + std::to_string(indexSongOfWeek));
    return;
  }
  configSongData = &configWeekData->configSongDatas[indexSongOfWeek];
  currentLevelName = configSongData->nameSong;

  const GamePlaySongData* stage =
      ConfigGameplay::ConfigSongData(indexMod, indexWeek, indexSongOfWeek);
  if (!stage) {
    AbandonSetup("OnSetup: no stage record for " + currentLevelName);
    return;
  }
  // A stage or add-on refused at once has already sent the player back: ask for no music.
  if (!load_.RequestStage(*stage)) return;
  InitAddon(*stage);
  if (load_.Abandoned()) return;
  load_.RequestSong(*configSongData);
  PrepareBattlePictures(*this);
}

void GameManager::OnSetupGameplayUI(float timerSong) {
  if (!configSongData) return;
  eventTime.clear();
  currentEvent = 0;
  if (!LoadChart()) {
    AbandonSetup("the chart of " + currentLevelName + " cannot be used");
    return;
  }

  distanceMoveArrow = uiGameplay->GetDistanceMoveArrow();
  lsPositionSpawnArrows = uiGameplay->GetListTransformSpawnArrow();
  lsTargetArrows = uiGameplay->GetListTargetArrow();

  BuildChartEvents();

  lsTargetArrowofGames.clear();
  for (eng::Transform* t : lsTargetArrows)
    lsTargetArrowofGames.push_back(t->gameObject().GetComponent<TargetArrow>());

  BuildTimeline();

  GameplayParam param;
  param.nameSong = configSongData->nameSong;
  param.difficult = difficult;
  param.maxValueSlider = 2 * NumberMaxMiss;
  UIManager::Instance()->ShowUI(UIIndex::UIGameplay, &param);

  // The arrow reaches its target when the note is heard, plus the player's own offset.
  const float arrivalDelay = static_cast<float>(PlaySettings::ArrivalDelay());
  deltaTime = timeMoveArrow - arrivalDelay;
  SortAndThinTimeline();
  PreloadPools();
  // Times in milliseconds, as the tutorial spawner reads them.
  lessonCues.clear();
  if (IsTutorial()) lessonCues = LessonCues::Build(lsArrowDataItems, 1000.0f, arrivalDelay);

  judge_.Reset(HitWindows::For(difficult));
  BattleScore::Rules rules;
  rules.scorePerHit = ValueScoreIncrease;
  rules.maxMiss = NumberMaxMiss;
  rules.canLose = !uiGameplay->isTest;
  score_.Reset(rules);
  clock_ = 0;
  clockOnMusic_ = false;
  curIndexArrow = 0;
  SetTimerSong(timerSong);

  SetupCharacter(indexSongOfWeek, indexMod, indexWeek);
}

float GameManager::MusicPosition() const { return SoundManager::Instance()->GetTimeBGM(); }

bool GameManager::MusicRunning() const {
  const eng::AudioSource* src = SoundManager::Instance()->bgmSource.get();
  return src && src->clip && (src->isPlaying() || src->isPaused());
}

void GameManager::Update() {
  TickClock();
  if (gameState != GameState::Playing || timerSong_ < 0) return;
  CheckSongTimer();

  const float music = MusicPosition();
  const float t = music + deltaTime;
  if (IsTutorial()) {
    LoadNoteNew(t);
    if (uiGameplay) uiGameplay->ShowCue(LessonCues::At(lessonCues, music));
  } else {
    CalculateCreateArrow(t);
  }

  for (size_t i = 0; i < addonData.size(); ++i)
    Calculator(t - deltaTime, static_cast<int>(i), *addonData[i]);

  if (currentEvent < static_cast<int>(eventTime.size()) &&
      t - deltaTime > eventTime[currentEvent].time) {
    // Copy first: the action may append events and move the list.
    auto action = eventTime[currentEvent].action;
    ++currentEvent;
    if (action) action();
  }
}

void GameManager::CalculateCreateArrow(float t) {
  const int n = static_cast<int>(lsArrowDataItems.size());
  const float beat = configSongData ? configSongData->valueBeat : 1000.0f;
  // Every note whose time has come, however many: a chord's arrows arrive together, and a
  // long frame does not leave notes behind to arrive late.
  while (curIndexArrow < n && t > lsArrowDataItems[curIndexArrow].timerAppear / beat) CreateArrow();
}

void GameManager::LoadNoteNew(float t) {
  const float ms = t * 1000.0f;
  const int n = static_cast<int>(lsArrowDataItems.size());
  // As the normal spawner: a frame that covers several notes spawns them all.
  while (curIndexArrow < n) {
    const int c = curIndexArrow;
    const float appear = lsArrowDataItems[c].timerAppear;
    if (c == n - 1) {
      // The last note waits until the clock is just past it, then comes however late.
      const bool previousDue = c == 0 || lsArrowDataItems[c - 1].timerAppear <= ms;
      if (previousDue && appear / 1000.0f - t <= -0.001f) CreateArrow();
      return;
    }
    if (appear >= 1000 && appear > ms) return;
    CreateArrow();
  }
}

void GameManager::CreateArrow() {
  const ArrowDataItem& note = lsArrowDataItems[curIndexArrow];
  // In the units each spawner reads the timeline in.
  const float beat = IsTutorial() || !configSongData ? 1000.0f : configSongData->valueBeat;
  // Spawning waits for a frame, the arrival does not: the note's own time plus the delay.
  const float arrival = note.timerAppear / beat + timeMoveArrow - deltaTime;
  if (note.indexArrow >= 0)
    SpawnAt(note.indexArrow, note.mustHit, note.timerTail / 1000.0f, arrival);
  ++curIndexArrow;
}

void GameManager::SpawnAt(int lane, bool mustHit, float timeTrail, float arrival) {
  auto& parents = mustHit ? lsContainSpawnArrows : lsContainSpawnEnemyArrows;
  eng::GameObject* go =
      eng::ObjectPool::Spawn(*lsArrowTemplates[lane], &parents[lane]->gameObject());
  go->transform().localPosition = lsPositionSpawnArrows[lane]->position();
  if (sizeScreen > 2.1f)
    go->transform().localScale = {1.02f, 1.02f, 1.2f};
  else if (sizeScreen >= 2.0f)
    go->transform().localScale = {0.96f, 0.96f, 1.2f};
  else
    go->transform().localScale = {1.08f, 1.08f, 1.2f};
  Arrow* arrow = go->GetComponent<Arrow>();
  // Judged from before its first step: an arrow whose run is already over when it is placed
  // goes back to the pool inside OnSetup, and the judge must hear of that.
  judge_.Add(arrow, lane, arrival, Arrow::HoldOf(timeTrail), mustHit);
  arrow->OnSetup(timeMoveArrow, timeTrail, lane, mustHit, distanceMoveArrow, arrival);
}

void GameManager::ClearAllArrow() {
  // Returning an arrow to the pool changes its parent's child list: collect first.
  std::vector<Arrow*> collected;
  for (auto* list : {&lsContainSpawnArrows, &lsContainSpawnEnemyArrows}) {
    for (eng::Transform* parent : *list) {
      collected.clear();
      for (int i = 0; i < parent->childCount(); ++i)
        if (auto* a = parent->GetChild(i)->gameObject().GetComponent<Arrow>())
          collected.push_back(a);
      for (Arrow* a : collected) a->DestroySelf();
    }
  }
}

}  // namespace Core
