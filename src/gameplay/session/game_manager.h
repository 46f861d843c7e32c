#pragma once
// The session: runs one song from OnSetup to the result screen. It sets the battle up and runs
// the play loop, and owns the pieces a battle is made of, each reached through its own narrow
// face: the loading (BattleLoad), the note spawner, the stage, the song's events and add-ons,
// the judge and the score.
#include <memory>
#include <optional>
#include <string>

#include "content/save/game_save.h"
#include "content/save/save_manager.h"
#include "framework/singleton_mono.h"
#include "gameplay/addons/level_addons.h"
#include "gameplay/chart/chart_loader.h"
#include "gameplay/chart/chart_records.h"
#include "gameplay/judging/battle_score.h"
#include "gameplay/judging/judge.h"
#include "gameplay/link/game_state.h"
#include "gameplay/link/play_rate.h"
#include "gameplay/replay/rejudge.h"
#include "gameplay/replay/replay_recorder.h"
#include "gameplay/session/battle_load.h"
#include "gameplay/session/battle_scene.h"
#include "gameplay/session/battle_song.h"
#include "gameplay/session/battle_stage.h"
#include "gameplay/session/lesson_cues.h"
#include "gameplay/session/note_spawner.h"
#include "gameplay/session/song_events.h"
#include "platform/tween.h"
#include "ui_manager/ui_param.h"

namespace Core {

class ArrowHost;
class UIGameplay;

/// Fills the timing tiers, accuracy and marks of `summary` from its hits, played at `rate`.
void AddAccuracy(PlaySummary& summary, double rate);
/// Answers the practice controls and the result screens for the session of the moment.
void InstallPracticeLink();

class GameManager : public Kestrune::SingletonMono<GameManager> {
 public:
  GameManager();
  ~GameManager() override;

  // --- the scene ---------------------------------------------------------------------------
  /// The objects the battle plays on, from the scene's builder. What is missing is reported
  /// once as misuse, and no battle starts on an incomplete scene.
  void Wire(BattleScene scene);
  const BattleScene& Scene() const { return scene_; }

  // --- the session -------------------------------------------------------------------------
  GameState State() const { return gameState_; }
  void SetState(GameState state) { gameState_ = state; }
  /// The shared save record (null before Start has loaded it).
  GameSave* Save() const { return gameSave_.get(); }
  bool AutoPlay() const { return autoPlay_; }
  void SetAutoPlay(bool on) { autoPlay_ = on; }
  /// The song being played (or last played) and its catalogue rows.
  const BattleSong& Song() const { return song_; }
  bool IsTutorial() const;
  /// The tutorial's cues, in milliseconds; empty in every other song.
  const std::vector<LessonCue>& Cues() const { return lessonCues_; }

  // --- the pieces --------------------------------------------------------------------------
  /// This battle's loading: its requests, whether it was cancelled, the way back.
  BattleLoad& Load() { return load_; }
  NoteSpawner& Spawner() { return spawner_; }
  const NoteSpawner& Spawner() const { return spawner_; }
  BattleStage& Stage() { return stage_; }
  const BattleStage& Stage() const { return stage_; }
  SongEvents& Events() { return events_; }
  LevelAddons& Addons() { return addons_; }
  const LevelAddons& Addons() const { return addons_; }
  /// How the song is going: score, combo, health, hits and misses.
  const BattleScore& score() const { return score_; }
  /// The lanes' judge of this song.
  const Judge& judge() const { return judge_; }

  // --- properties --------------------------------------------------------------------------
  int Score() const { return score_.Score(); }
  int Miss() const { return score_.Misses(); }
  /// Health bar value as the player sees it (0..50, 25 at the start).
  float HealthValue() const { return score_.Health(); }
  float TimerSong() const { return timerSong_; }
  void SetTimerSong(float value);
  /// Songs begun and songs won, over every run (the preferences "TotalPlayKey", "TotalWinKey").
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

  // --- set-up ------------------------------------------------------------------------------
  void OnSetup(int indexSongOfWeek, int indexMod, int indexWeek, Difficult difficult);
  /// A chart of the songs folders, by its key (game_manager_imported.cpp): on a catalogue
  /// stage, free, with no opponent notes, its bests kept by chart key.
  void OnSetupImported(const std::string& chartKey);
  bool IsImported() const { return song_.imported != nullptr; }
  /// The level name analytics hear: an imported song's title stays on the device.
  std::string AnalyticsLevel() const {
    return song_.imported ? std::string("My Songs") : song_.currentLevelName;
  }
  /// The song's clip is in (`timerSong` its length): chart, timeline, screen and stage.
  void OnSetupGameplayUI(float timerSong);
  /// A battle whose song, chart, clip or stage cannot be used: logs why and returns the player
  /// to the song list with the loading screen and the fade taken down (BattleLoad).
  void AbandonSetup(const std::string& reason) { load_.BackToSongList(reason); }
  void HideFade();
  void DisableGameContent();
  /// The characters' controllers and the placed levels go.
  void UnloadCharacter();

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

  // --- practice: rate, replays, quick retry, skipping the intro (game_manager_practice.cpp) --
  /// The rate of this battle (taken from PlayRate::Chosen() at OnSetup).
  const PlayRate& Rate() const { return rate_; }
  /// The song's notes as the judge gets them, and its windows and rules: what a replay of
  /// this song is judged again with.
  std::vector<ReplayNote> ReplayNotes() const;
  HitWindows Windows() const;
  BattleScore::Rules Rules() const;
  /// The replay of the play that ended last (none for the tutorial or a watched replay).
  const std::optional<Replay>& LastReplay() const { return lastReplay_; }
  /// Plays this song again with `replay`'s input instead of the player's: nothing is saved.
  void WatchReplay(const Replay& replay);
  bool Watching() const { return watching_.has_value(); }
  /// Starts the song again at once: with its clip loaded, no fade and no loading screen.
  void Retry();
  /// The intro can be skipped: the song plays and its first note is more than 3 s away.
  bool CanSkipIntro() const;
  /// Jumps to 1 s before the first note's arrow appears.
  void SkipIntro();

  /// A practice loop over part of the song: its notes between the marks `fromSeconds` and
  /// `toSeconds` (music seconds, either order, each snapped to the nearest note's arrival),
  /// each pass after a 2 s lead-in with the earlier notes gone, until StopLoop or the player
  /// leaves. Nothing is saved and the bar does not move to a loss. False (and no new loop)
  /// when no note lies between the marks or no song plays.
  bool StartLoop(float fromSeconds, float toSeconds);
  /// A loop can start now: a song of the catalogue plays or is paused, not the tutorial nor
  /// a watched replay.
  bool CanLoop() const;
  void StopLoop();
  /// The pause screen's two steps: the battle's clock now is one end of the section to come;
  /// LoopToMark loops from there to the clock of the moment.
  void MarkLoop() { loopMark_ = clock_; }
  const std::optional<float>& LoopMark() const { return loopMark_; }
  bool LoopToMark();
  struct PracticeLoop {
    bool on = false;
    float from = 0, to = 0;  // the section as snapped: its first and last arrival, music seconds
    int passes = 0;          // passes finished
    double lastAccuracy = 0;
  };
  const PracticeLoop& Loop() const { return loop_; }

  // --- end of song ---------------------------------------------------------------------------
  void ShowGameWin();
  void ShowGameLose();
  void RestartGame();
  void GotoHome();
  void ResumeGame();

  // --- clocks --------------------------------------------------------------------------------
  /// The music position in seconds (the play loop's clock).
  float MusicPosition() const;
  /// The song is playing or paused, so MusicPosition() is its clock (not stopped or played out).
  bool MusicRunning() const;
  /// The battle's clock: the music position while the song runs, game time on from it after.
  float BattleClock() const { return clock_; }
  /// The music position at `realTime` (the battle's clock when no music runs).
  float MusicAt(double realTime) const;

 private:
  /// Reports what the battle cannot do without, once; true when the scene is complete.
  bool CheckSceneReferences();
  /// What every battle's set-up starts with: the fade, the load, a fresh song record at its
  /// place in the catalogue. False on a scene that cannot hold a battle.
  bool BeginSetup(int songIndex, int modIndex, int weekIndex, Difficult diff);
  void CheckSongTimer();
  /// The song's chart into chart_ (the notes sorted, and thinned for a packaged chart). False
  /// when it cannot be used: the player has been sent back to the song list, and told so when
  /// the chart's file is missing or malformed.
  bool LoadChart();
  /// The imported chart's records, its notes moved by the song's offset and pre-roll.
  void LoadImportedChart();
  void SetupCharacter();
  /// The rate's part of the set-up: the music, the windows and the recorder (practice file).
  void SetupPractice(float arrivalDelay);
  /// The play ended: its replay kept (`best`: it is the new best of its key).
  void KeepReplay(bool won, bool best);
  /// The watched replay's presses up to the battle's clock.
  void PlayWatched();
  /// A new pass of the loop; the end of one is checked every frame.
  void LoopPass();
  void CheckLoop();
  /// A lane to the judge at music time `time`, for the player or a watched replay.
  void PressAt(int lane, bool down, float time);
  void DoFadeIn();
  void DoFadeOut();

  // Only the session's own: the rules' numbers, the screen's shape.
  float defaultTimeMoveArrow = 1.8f;
  std::string nameSongRating = "Playtime";
  int ValueScoreIncrease = 100;
  int NumberMaxMiss = 25;
  float sizeScreen = 16.0f / 9.0f;

  /// The judge's and the score's listener and the arrows' host (game_manager_judging.cpp).
  class Reactions;
  ArrowHost& Host();
  void TickClock();
  void ShowScore();
  void AddScore();
  float ArrowSpeed() const { return spawner_.ArrowSpeed(); }
  UIGameplay& Screen() const;
  /// The lane's target lights while it is held (lanes are placed once a song is set up).
  void LitTarget(int lane, bool pressed);

  BattleScene scene_;
  bool referencesChecked_ = false, sceneComplete_ = false;
  std::shared_ptr<GameSave> gameSave_;
  GameState gameState_ = GameState::None;
  bool autoPlay_ = false;
  BattleSong song_;
  ChartTimeline chart_;
  std::vector<LessonCue> lessonCues_;

  BattleLoad load_{*this};
  Judge judge_;
  BattleScore score_;
  NoteSpawner spawner_{scene_, judge_};
  BattleStage stage_{scene_};
  SongEvents events_;
  LevelAddons addons_;
  std::unique_ptr<Reactions> reactions_;
  float clock_ = 0;
  bool clockOnMusic_ = false;
  float timerSong_ = 0;
  eng::tween::Tween fade_;
  PlayRate rate_;
  ReplayRecorder recorder_;
  std::optional<Replay> lastReplay_, watching_;
  size_t watchedNext_ = 0;
  PracticeLoop loop_;
  std::vector<ArrowDataItem> loopNotes_, fullTimeline_;
  float loopEnd_ = 0;  // music seconds at which a pass is over
  std::optional<float> loopMark_;
  bool losing_ = false;  // ShowGameLose is running (clearing arrows can count misses)
};

}  // namespace Core
