#pragma once
// The session controller: runs one song from OnSetup to the result screen and owns the
// per-frame play loop (song timer, arrow spawning, level add-ons, timed events).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/catalogue/addon_data.h"
#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/catalogue/config_skin.h"
#include "content/catalogue/gameplay_records.h"
#include "content/catalogue/mod_records.h"
#include "content/save/game_save.h"
#include "content/save/save_manager.h"
#include "framework/singleton_mono.h"
#include "gameplay/arrows/arrow_host.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/chart/chart_records.h"
#include "gameplay/chart/note_timeline.h"
#include "gameplay/judging/battle_score.h"
#include "gameplay/judging/judge.h"
#include "gameplay/link/game_state.h"
#include "gameplay/session/battle_load.h"
#include "gameplay/session/lesson_cues.h"
#include "gameplay/stage/character_data_binding.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/tween.h"
#include "ui_manager/ui_manager.h"

namespace eng {
class Image;
class SpriteRenderer;
}  // namespace eng

namespace Core {

class Arrow;
class TargetArrow;
class ComboCorrect;

class GameManager : public Kestrune::SingletonMono<GameManager> {
 public:
  GameManager();
  ~GameManager() override;
  /// One timed callback of the song; chart events and stage objects append these.
  struct EventTime {
    float time = 0;
    std::function<void()> action;
  };

  static constexpr const char* tutorialSong = "Tutorial";
  static constexpr const char* TotalPlayKey = "TotalPlayKey";
  static constexpr const char* TotalWinKey = "TotalWinKey";

  // --- session ---------------------------------------------------------------------------
  std::shared_ptr<GameSave> gameSave;  // the shared save record (property GameSave)
  GameState gameState = GameState::None;
  float timeMoveArrow = 1.8f;
  float distanceMoveArrow = 0;
  int curIndexArrow = 0;
  int indexSongOfWeek = 0, indexWeek = 0, indexMod = 0;
  float deltaTime = 0;
  Difficult difficult = Difficult::Easy;
  const ConfigSongData* configSongData = nullptr;  // mode tree: chart, beat, stream flag
  std::vector<ArrowDataItem> lsArrowDataItems;
  std::vector<DifficultSettingItem> difficultSettingItems;
  std::vector<EventTime> eventTime;
  int currentEvent = 0;
  std::vector<LessonCue> lessonCues;  // the tutorial's only; empty in every other song
  bool autoPlay = false;
  std::string currentLevelName;

  eng::Vec3 DefaultPosEnemy{-2, 0, 0};

  // --- scene references ------------------------------------------------------------------
  eng::Handle<UIGameplay> uiGameplay;
  std::vector<eng::Transform*> lsPositionSpawnArrows;
  std::vector<eng::Transform*> lsTargetArrows;
  std::vector<eng::Transform*> lsContainSpawnArrows;
  std::vector<eng::Transform*> lsContainSpawnEnemyArrows;
  std::vector<std::shared_ptr<const eng::Prefab>> lsArrowTemplates;
  std::vector<TargetArrow*> lsTargetArrowofGames;
  eng::Handle<eng::GameObject> goGameplayContent;
  eng::Handle<eng::Image> imgFade;
  eng::Handle<ComboCorrect> comboCorrect;
  std::shared_ptr<const eng::Prefab> comboPrefab;  // copies of the combo popup

  // Stage (characters and background).
  eng::Handle<CharacterDataBinding> boyDefault, girlDefault, bossDefault;
  eng::Handle<CharacterDataBinding> boyDatabiding, bossDatabinding;
  eng::Handle<eng::SpriteRenderer> bg;
  eng::Handle<eng::GameObject> goSubBG;

  // Level add-ons.
  AddonList addonData;
  std::vector<int> indexAddon;
  std::vector<eng::Handle<eng::GameObject>> pool;

  // --- properties --------------------------------------------------------------------------
  int Score() const { return score_.Score(); }
  int Miss() const { return score_.Misses(); }
  /// How the song is going: score, combo, health, hits and misses.
  const BattleScore& score() const { return score_; }
  /// The lanes' judge of this song.
  const Judge& judge() const { return judge_; }
  float TimerSong() const { return timerSong_; }
  void SetTimerSong(float value);
  static int TotalPlay();
  static void SetTotalPlay(int value);
  static int TotalWin();
  static void SetTotalWin(int value);

  // --- lifecycle ---------------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  /// Arrows that left their targets are judged once every press of the frame is in.
  void LateUpdate() override;

  // --- set-up and play loop ----------------------------------------------------------------
  void OnSetup(int indexSongOfWeek, int indexMod, int indexWeek, Difficult difficult);
  void OnSetupGameplayUI(float timerSong);
  /// Normal spawner: every note whose time in seconds `t` has passed.
  void CalculateCreateArrow(float t);
  /// Tutorial spawner: note times compared in milliseconds; notes before 1 s at once, the
  /// last one once `t` is past it.
  void LoadNoteNew(float t);
  bool IsTutorial() const { return configSongData && configSongData->nameSong == tutorialSong; }
  void CreateArrow();
  void ClearAllArrow();
  void DoFadeIn();
  void DoFadeOut();
  void HideFade();
  /// A battle whose song, chart, clip or stage cannot be used: logs why and returns the player
  /// to the song list with the loading screen and the fade taken down (BattleLoad).
  void AbandonSetup(const std::string& reason) { load_.BackToSongList(reason); }
  /// This battle's loading: its requests, whether it was cancelled, the way back.
  BattleLoad& Load() { return load_; }

  // --- judging ------------------------------------------------------------------------------
  /// A lane goes down or up at `realTime` (the real-time clock of the input event): judged at
  /// the music position of that moment.
  void OnButtonClickDown(int indexArrow, double realTime);
  void OnButtonClickUp(int index, double realTime);
  bool CheckPress(int index) const;
  /// How this song was played so far.
  PlaySummary BuildSummary() const;
  /// Notes the stored best of the song at this difficulty in `summary`; a win that beats it is
  /// stored and, with a higher score, is a new best. A loss is never a best.
  void KeepBest(PlaySummary& summary, bool won) const;

  // --- stage ---------------------------------------------------------------------------------
  void SetCharacter(CharacterType type, CharacterDataBinding* dataBinding);
  void SetupCharacter(int indexSongOfWeek, int indexMod, int indexWeek);
  void UnloadCharacter();
  void SetAnimationMain(float index, float timeLoop);
  void SetAnimationEnemy(float index, float timeLoop);

  // --- add-ons and named events ------------------------------------------------------------
  void InitAddon(const GamePlaySongData& song);
  void StartAddon();
  void Calculator(float time, int index, const AddonData& data);
  void AddToAction(const std::string& key, std::function<void()> action);
  void InvokeActionName(const std::string& key);
  void ClearPool();

  // --- end of song ---------------------------------------------------------------------------
  void ShowGameWin();
  void ShowGameLose();
  void RestartGame();
  void GotoHome();
  void ResumeGame();
  void DisableGameContent();

  /// The music position in seconds (the play loop's clock).
  float MusicPosition() const;
  /// The song is playing or paused, so MusicPosition() is its clock (not stopped or played out).
  bool MusicRunning() const;
  /// Health bar value as the player sees it (0..50, 25 at the start).
  float HealthValue() const { return score_.Health(); }
  /// The battle's clock: the music position while the song runs, game time on from it after.
  float BattleClock() const { return clock_; }
  /// The music position at `realTime` (the battle's clock when no music runs).
  float MusicAt(double realTime) const;

 private:
  void CheckSongTimer();
  bool LoadChart();
  void BuildChartEvents();
  void BuildTimeline();
  void SortAndThinTimeline();
  /// Fills the pools for the timeline's busiest moments.
  void PreloadPools();
  void SpawnAt(int lane, bool mustHit, float timeTrail, float arrival);
  float IdleDelay(float timeLoop) const;

  // Only the session's own: the catalogue rows and chart of the song, the rules' numbers, the
  // stage's placements, the screen's shape, the girlfriend and opponent slots, named events.
  float defaultTimeMoveArrow = 1.8f;
  const ConfigWeekData* configWeekData = nullptr;
  SongJsonItem songJsonItem;
  std::string nameSongRating = "Playtime";
  int ValueScoreIncrease = 100;
  int NumberMaxMiss = 25;
  eng::Vec3 PosParentEnemy{-3, 0, 0};
  eng::Vec3 PosParentContentGame{1, 0, 0};
  float sizeScreen = 16.0f / 9.0f;
  eng::Handle<CharacterDataBinding> girlDatabinding, enemyDatabinding;
  std::map<std::string, std::vector<std::function<void()>>> actionsName;

  /// Reports each scene reference a battle cannot do without, once per controller.
  void CheckSceneReferences();
  bool referencesChecked_ = false;

  /// The judge's and the score's listener and the arrows' host (game_manager_judging.cpp).
  class Events;
  ArrowHost& Host();
  void TickClock();
  void ShowScore();
  void AddScore();

  BattleLoad load_{*this};
  Judge judge_;
  BattleScore score_;
  std::unique_ptr<Events> events_;
  float clock_ = 0;
  bool clockOnMusic_ = false;
  float timerSong_ = 0;
  eng::tween::Tween mainIdle_, enemyIdle_, fade_;
  bool losing_ = false;  // ShowGameLose is running (clearing arrows can count misses)
};

}  // namespace Core
