#include "gameplay/session/game_manager.h"

#include "analytics/analytics_sdk_init.h"
#include "content/bundles/asset_bundle_manager.h"
#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "framework/settings_dialog.h"
#include "gameplay/arrows/arrow_host.h"
#include "gameplay/arrows/combo_correct.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/battle_pictures.h"
#include "gameplay/session/session_listeners.h"
#include "gameplay/ui/play_settings.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/render.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"
#include "platform/haptics.h"
#include "ui_manager/ui_manager.h"

namespace Core {

namespace {
constexpr const char* kTutorialSong = "Tutorial";  // the song that runs the tutorial spawner
constexpr const char* kTotalPlayKey = "TotalPlayKey";
constexpr const char* kTotalWinKey = "TotalWinKey";
}  // namespace

void GameManager::SetTimerSong(float value) {
  timerSong_ = value;
  if (value >= 0 && sceneComplete_) scene_.uiGameplay->UpdateTimerText(value);
}

int GameManager::TotalPlay() { return eng::PlayerPrefs::GetInt(kTotalPlayKey, 0); }
void GameManager::SetTotalPlay(int value) { eng::PlayerPrefs::SetInt(kTotalPlayKey, value); }
int GameManager::TotalWin() { return eng::PlayerPrefs::GetInt(kTotalWinKey, 0); }
void GameManager::SetTotalWin(int value) { eng::PlayerPrefs::SetInt(kTotalWinKey, value); }

bool GameManager::IsTutorial() const {
  // An imported song may be called anything, the tutorial's name too.
  return song_.configSongData && !song_.imported && song_.configSongData->nameSong == kTutorialSong;
}

void GameManager::Awake() {
  // A reloaded game scene brings a controller wired to its own panels; the one kept from the
  // last load points at panels that went with that scene, so this one takes over.
  for (GameManager* older : eng::FindObjectsOfType<GameManager>())
    if (older != this) eng::Destroy(&older->gameObject());
  Kestrune::detail::RunState<Kestrune::detail::SingletonMonoState<GameManager>>().singleton = this;
  InstallSessionListeners(*this);
  InstallPracticeLink();
  ArrowHost::Set(&Host());
  SaveManager::RegisterSession(this);
  eng::Application::setTargetFrameRate(60);
  gameObject().MarkPersistent();
  sizeScreen = static_cast<float>(eng::Screen::height()) / static_cast<float>(eng::Screen::width());
  if (sizeScreen > 2.1f)
    if (auto* cam = eng::Camera::main()) cam->orthographicSize = 8.5f;
}

void GameManager::Wire(BattleScene scene) {
  scene_ = std::move(scene);
  referencesChecked_ = false;
  CheckSceneReferences();
}

bool GameManager::CheckSceneReferences() {
  if (referencesChecked_) return sceneComplete_;
  referencesChecked_ = true;
  const std::vector<std::string> missing = scene_.Missing();
  sceneComplete_ = missing.empty();
  for (const std::string& what : missing)
    eng::detail::ReportMisuse("GameManager on '" + gameObject().Path() + "' has no " + what +
                              "; the Main scene's builder sets it");
  return sceneComplete_;
}

void GameManager::Start() {
  gameSave_ = SaveManager::Instance()->LoadGame();
  AssetBundleManager::Instance()->RemoteConfigUpdate();
  UIManager::Instance()->Init([] { UIManager::Instance()->ShowUI(UIIndex::UISelectWeek); });
  haptics::Init();
  Kestrune::SettingsDialog::ApplyStored();
  Kestrune::AnalyticsSdkInit::Init();
  // Unwired (no battle scene), there is nothing to hide; a battle asked of it reports why.
  if (!sceneComplete_) return;
  scene_.goGameplayContent->SetActive(false);
  scene_.imgFade->gameObject().SetActive(false);
}

void GameManager::DoFadeIn() {
  eng::Image& img = *scene_.imgFade;
  img.gameObject().SetActive(true);
  fade_.Kill();
  fade_ = eng::tween::Fade(img, 1, 1);
}

void GameManager::HideFade() {
  fade_.Kill();
  if (sceneComplete_) scene_.imgFade->gameObject().SetActive(false);
}

void GameManager::DoFadeOut() {
  SetTotalPlay(TotalPlay() + 1);
  fade_.Kill();
  fade_ = eng::tween::Fade(*scene_.imgFade, 0, 1).OnComplete([img = scene_.imgFade] {
    if (img) img->gameObject().SetActive(false);
  });
}

void GameManager::DisableGameContent() {
  if (sceneComplete_) scene_.goGameplayContent->SetActive(false);
}

bool GameManager::BeginSetup(int songIndex, int modIndex, int weekIndex, Difficult diff) {
  // A scene without its battle objects was reported when it was wired; nothing starts on it.
  if (!CheckSceneReferences()) return false;
  DoFadeIn();
  load_.Begin();
  scene_.goGameplayContent->SetActive(true);
  gameState_ = GameState::None;
  song_ = BattleSong{};
  // A watched replay plays at its own rate.
  if (!watching_) rate_ = PlayRate::Chosen();
  song_.indexSongOfWeek = songIndex;
  song_.indexMod = modIndex;
  song_.indexWeek = weekIndex;
  song_.difficult = diff;
  return true;
}

void GameManager::OnSetup(int songIndex, int modIndex, int weekIndex, Difficult diff) {
  if (!BeginSetup(songIndex, modIndex, weekIndex, diff)) return;

  song_.configWeekData = ConfigMod::ConfigWeekData(modIndex, weekIndex);
  if (!song_.configWeekData || songIndex < 0 ||
      songIndex >= static_cast<int>(song_.configWeekData->configSongDatas.size())) {
    AbandonSetup("OnSetup: no song at " + std::to_string(modIndex) + "," +
                 std::to_string(weekIndex) + "," + std::to_string(songIndex));
    return;
  }
  song_.configSongData = &song_.configWeekData->configSongDatas[songIndex];
  song_.currentLevelName = song_.configSongData->nameSong;
  if (!load_.PackagedContentIn([this, songIndex, modIndex, weekIndex, diff] {
        OnSetup(songIndex, modIndex, weekIndex, diff);
      }))
    return;

  const GamePlaySongData* stage = ConfigGameplay::ConfigSongData(modIndex, weekIndex, songIndex);
  if (!stage) {
    AbandonSetup("OnSetup: no stage record for " + song_.currentLevelName);
    return;
  }
  // A stage or add-on refused at once has already sent the player back: ask for no music.
  if (!load_.RequestStage(*stage)) return;
  addons_.Set(stage->addonData);
  load_.RequestAddons(addons_.List());
  if (load_.Abandoned()) return;
  load_.RequestSong(*song_.configSongData);
  PrepareBattlePictures(*this);
}

void GameManager::OnSetupGameplayUI(float timerSong) {
  if (!song_.configSongData) return;
  events_.ClearTimed();
  if (!LoadChart()) return;
  UIGameplay& screen = *scene_.uiGameplay;
  spawner_.PlaceLanes(screen);
  for (const MyEvent& e : chart_.songJsonItem.myEvent) {
    events_.AddEventTime(
        e.time, [name = e.nameEvent] { GameManager::Instance()->Events().InvokeActionName(name); });
  }

  GameplayParam param;
  param.nameSong = song_.configSongData->nameSong;
  param.difficult = song_.difficult;
  param.maxValueSlider = 2 * NumberMaxMiss;
  param.countdownStep = static_cast<float>(1.0 / rate_.Factor());
  UIManager::Instance()->ShowUI(UIIndex::UIGameplay, &param);

  // The arrow reaches its target when the note is heard, plus the player's own offset: real
  // seconds, so more of the music at a faster rate.
  const float arrivalDelay = static_cast<float>(PlaySettings::ArrivalDelay() * rate_.Factor());
  // The chart comes sorted and, when packaged, thinned (a community chart keeps every note:
  // the thinning and the tail minimum are the generated charts').
  spawner_.Load(std::move(chart_.lsArrowDataItems), song_.difficult,
                song_.configSongData->valueBeat, IsTutorial(), arrivalDelay, sizeScreen, false);
  // Times in milliseconds, as the tutorial spawner reads them.
  lessonCues_.clear();
  if (IsTutorial()) lessonCues_ = LessonCues::Build(spawner_.Timeline(), 1000.0f, arrivalDelay);

  judge_.Reset(Windows());
  BattleScore::Rules rules;
  rules.scorePerHit = ValueScoreIncrease;
  rules.maxMiss = NumberMaxMiss;
  rules.canLose = !screen.isTest;
  score_.Reset(rules);
  clock_ = 0;
  clockOnMusic_ = false;
  SetTimerSong(song_.imported ? timerSong - static_cast<float>(song_.imported->clipStart)
                              : timerSong);
  SetupPractice(arrivalDelay);

  SetupCharacter();
}

void GameManager::SetupCharacter() {
  const GamePlaySongData* stage =
      ConfigGameplay::ConfigSongData(song_.indexMod, song_.indexWeek, song_.indexSongOfWeek);
  if (!stage) return;
  scene_.uiGameplay->SetSpriteIconEnemy(eng::Resources::Load<eng::Sprite>(stage->spriteIcon),
                                        eng::Resources::Load<eng::Sprite>(stage->spriteIconLose));
  stage_.Setup(*stage, song_.indexMod, song_.indexWeek, song_.indexSongOfWeek, *gameSave_);
  scene_.comboCorrect->gameObject().SetActive(false);
  addons_.Start(*scene_.goGameplayContent, [this] { UnloadCharacter(); });
  // Streamed backgrounds and opponents arrive only now; their pictures decode during the countdown.
  PrepareBattlePictures(*this);
  UIManager::Instance()->HideUI(UIIndex::UILoading);
  DoFadeOut();
}

void GameManager::UnloadCharacter() {
  stage_.Unload();
  events_.ClearTimed();
  addons_.Clear();
}

float GameManager::MusicPosition() const { return SoundManager::Instance()->GetTimeBGM(); }

bool GameManager::MusicRunning() const {
  const eng::AudioSource* src = SoundManager::Instance()->bgmSource.get();
  return src && src->clip && (src->isPlaying() || src->isPaused());
}

void GameManager::Update() {
  TickClock();
  if (watching_) PlayWatched();
  if (loop_.on) CheckLoop();
  if (gameState_ != GameState::Playing || timerSong_ < 0) return;
  CheckSongTimer();

  const float music = MusicPosition();
  spawner_.Update(music);
  if (IsTutorial()) scene_.uiGameplay->ShowCue(LessonCues::At(lessonCues_, music));
  // Add-ons and events read the spawn clock less its lead, as the arrows were placed by it.
  const float t = music + spawner_.DeltaTime();
  addons_.Update(t - spawner_.DeltaTime(), stage_.Boss(), stage_.Background());
  events_.RunDue(t - spawner_.DeltaTime());
}

}  // namespace Core
