// The session's practice side: the rate a battle plays at, the replay it records and can play
// back, the quick retry and skipping a long intro.
#include <algorithm>
#include <optional>
#include <vector>

#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/mod_records.h"
#include "content/save/best_results.h"
#include "gameplay/arrows/arrow.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/practice_link.h"
#include "gameplay/replay/replay_store.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/session/loop_section.h"
#include "gameplay/ui/play_settings.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/haptics.h"

namespace Core {

namespace {

constexpr float kSkipFrom = 3.0f;  // the intro can be skipped while the first note is this far
constexpr float kSkipLead = 1.0f;  // a skip lands this long before the first arrow shows

// The controls' questions, answered by the session of the moment.
class SessionPractice final : public PracticeLink {
 public:
  void Retry() override {
    if (GameManager* gm = GameManager::Instance()) gm->Retry();
  }
  bool CanSkipIntro() const override {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->CanSkipIntro();
  }
  void SkipIntro() override {
    if (GameManager* gm = GameManager::Instance()) gm->SkipIntro();
  }
  bool HasReplay() const override {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->LastReplay().has_value();
  }
  void WatchReplay() override {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->LastReplay()) gm->WatchReplay(*gm->LastReplay());
  }
  bool Watching() const override {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->Watching();
  }
  bool CanLoop() const override {
    const GameManager* gm = GameManager::Instance();
    return gm && gm->CanLoop();
  }
  void MarkLoop() override {
    if (GameManager* gm = GameManager::Instance()) gm->MarkLoop();
  }
  std::optional<float> LoopMark() const override {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->LoopMark() : std::nullopt;
  }
  bool LoopToMark() override {
    GameManager* gm = GameManager::Instance();
    return gm && gm->LoopToMark();
  }
  bool Loop(float from, float to) override {
    GameManager* gm = GameManager::Instance();
    return gm && gm->StartLoop(from, to);
  }
  void StopLoop() override {
    if (GameManager* gm = GameManager::Instance()) gm->StopLoop();
  }
  bool LoopStatus(int& passes, double& accuracy) const override {
    const GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Loop().on) return false;
    passes = gm->Loop().passes;
    accuracy = gm->Loop().lastAccuracy;
    return true;
  }
  bool LoopSpan(float& from, float& to) const override {
    const GameManager* gm = GameManager::Instance();
    if (!gm || !gm->Loop().on) return false;
    from = gm->Loop().from;
    to = gm->Loop().to;
    return true;
  }
};

eng::AudioSource* Music() { return SoundManager::Instance()->bgmSource.get(); }

}  // namespace

void InstallPracticeLink() {
  static SessionPractice link;
  PracticeLink::Set(&link);
}

HitWindows GameManager::Windows() const {
  return HitWindows::For(song_.difficult).AtRate(rate_.Factor());
}

BattleScore::Rules GameManager::Rules() const {
  BattleScore::Rules rules;
  rules.scorePerHit = ValueScoreIncrease;
  rules.maxMiss = NumberMaxMiss;
  rules.canLose = !(scene_.uiGameplay && scene_.uiGameplay->isTest);
  return rules;
}

std::vector<ReplayNote> GameManager::ReplayNotes() const {
  std::vector<ReplayNote> notes;
  for (const ArrowDataItem& note : spawner_.Timeline()) {
    if (note.indexArrow < 0 || note.indexArrow >= Judge::kLanes) continue;
    notes.push_back({note.indexArrow, spawner_.ArrivalOf(note),
                     Arrow::HoldOf(note.timerTail / 1000.0f), note.mustHit});
  }
  return notes;
}

void GameManager::SetupPractice(float arrivalDelay) {
  if (eng::AudioSource* music = Music()) music->setRate(rate_.Factor(), rate_.keepPitch);
  watchedNext_ = 0;
  loopMark_.reset();
  // The tutorial's spawner is its own (its last note may never come): no replay of it.
  if (watching_ || IsTutorial()) {
    recorder_.Stop();
    return;
  }
  Replay header;
  header.chartKey =
      song_.imported ? BestResults::ChartKey(song_.imported->chart.key)
                     : BestResults::SongKey(song_.indexMod, song_.indexWeek, song_.indexSongOfWeek,
                                            static_cast<int>(song_.difficult));
  header.difficulty = static_cast<int>(song_.difficult);
  header.windowsVersion = HitWindows::kVersion;
  header.ratePercent = rate_.percent;
  header.keepPitch = rate_.keepPitch;
  header.offsetMs = static_cast<float>(PlaySettings::OffsetMs());
  header.arrivalShift = arrivalDelay;
  recorder_.Begin(header);
}

void GameManager::KeepReplay(bool won, bool best) {
  if (watching_) {
    // Watched to its end: the next play is the player's own again.
    watching_.reset();
    return;
  }
  if (!recorder_.Recording()) return;
  const Replay& replay = recorder_.Finish(judge_.horizon(), score_.Score(), score_.Combo(),
                                          score_.Misses(), score_.LongestStreak(), won);
  lastReplay_ = replay;
  ReplayStore::Save(replay, best, BestResults::AtRate(replay.chartKey, replay.ratePercent));
}

void GameManager::WatchReplay(const Replay& replay) {
  if (!song_.configSongData) return;
  watching_ = replay;
  rate_.percent = replay.ratePercent;
  rate_.keepPitch = replay.keepPitch;
  autoPlay_ = false;
  Retry();
}

void GameManager::PlayWatched() {
  const std::vector<ReplayEvent>& events = watching_->events;
  // The judge's own steps happen here by themselves; the presses are the replay's.
  while (watchedNext_ < events.size() && events[watchedNext_].time <= clock_) {
    const ReplayEvent& e = events[watchedNext_++];
    if (e.kind == ReplayEvent::Kind::Press || e.kind == ReplayEvent::Kind::Release)
      PressAt(e.lane, e.kind == ReplayEvent::Kind::Press, e.time);
  }
}

void GameManager::Retry() {
  loop_ = {};
  loopMark_.reset();
  SoundManager* sound = SoundManager::Instance();
  const GamePlaySongData* stage =
      song_.configSongData
          ? ConfigGameplay::ConfigSongData(song_.indexMod, song_.indexWeek, song_.indexSongOfWeek)
          : nullptr;
  // A streamed or imported song, or one whose music is gone, takes the long way, through its
  // loading (an imported song's music is laid out afresh for its offset).
  if (!stage || song_.imported || song_.configSongData->isStream || sound->GetSongLength() <= 0) {
    RestartGame();
    return;
  }
  eng::Time::setTimeScale(1);
  haptics::Cancel();
  gameState_ = GameState::EndGame;
  judge_.DropAll();
  spawner_.ClearAllArrow();
  sound->StopSoundBGM();
  UIManager::Instance()->HideUI(UIIndex::UIPause);
  UIManager::Instance()->HideUI(UIIndex::UIWin);
  UIManager::Instance()->HideUI(UIIndex::UILose);
  // The stage and the add-ons start afresh, from what the first set-up loaded.
  UnloadCharacter();
  addons_.Set(stage->addonData);
  if (!watching_) rate_ = PlayRate::Chosen();
  scene_.goGameplayContent->SetActive(true);
  gameState_ = GameState::None;
  OnSetupGameplayUI(sound->GetSongLength());
}

bool GameManager::CanSkipIntro() const {
  if (gameState_ != GameState::Playing || !MusicRunning() || loop_.on) return false;
  const std::vector<ArrowDataItem>& timeline = spawner_.Timeline();
  if (spawner_.NextIndex() != 0 || timeline.empty()) return false;
  // Seconds of the player's time, at any rate.
  return spawner_.ArrivalOf(timeline.front()) - clock_ > kSkipFrom * rate_.Factor();
}

void GameManager::SkipIntro() {
  if (!CanSkipIntro()) return;
  const float first = spawner_.ArrivalOf(spawner_.Timeline().front());
  const float to =
      first - spawner_.TimeMoveArrow() - kSkipLead * static_cast<float>(rate_.Factor());
  eng::AudioSource* music = Music();
  if (!music || to <= clock_) return;
  music->setTime(to);
  SetTimerSong(timerSong_ - (to - clock_));
  clock_ = to;
}

bool GameManager::CanLoop() const {
  return song_.configSongData && MusicRunning() && !IsTutorial() && !watching_ &&
         (gameState_ == GameState::Playing || gameState_ == GameState::PauseGame);
}

bool GameManager::StartLoop(float fromSeconds, float toSeconds) {
  if (!CanLoop()) return false;
  const std::vector<ArrowDataItem>& all = loop_.on ? fullTimeline_ : spawner_.Timeline();
  // The marks snap to the player's notes; the opponent's between them play along.
  std::vector<float> arrivals;
  for (const ArrowDataItem& note : all)
    if (note.mustHit && note.indexArrow >= 0 && note.indexArrow < Judge::kLanes)
      arrivals.push_back(spawner_.ArrivalOf(note));
  const std::optional<LoopSection> snapped = SnapLoopSection(arrivals, fromSeconds, toSeconds);
  if (!snapped) return false;
  std::vector<ArrowDataItem> section;
  for (const ArrowDataItem& note : all) {
    const float at = spawner_.ArrivalOf(note);
    if (at >= snapped->from && at <= snapped->to) section.push_back(note);
  }
  if (!loop_.on) fullTimeline_ = spawner_.Timeline();
  loopNotes_ = std::move(section);
  loopMark_.reset();
  loop_ = {};
  loop_.on = true;
  loop_.from = snapped->from;
  loop_.to = snapped->to;
  // A pass is over once the last note's reach has ended, held tail and all.
  const HitWindows w = Windows();
  float end = 0;
  for (const ArrowDataItem& note : loopNotes_) {
    const float hold = Arrow::HoldOf(note.timerTail / 1000.0f);
    end = std::max(end, spawner_.ArrivalOf(note) + hold * w.tailPerHoldSecond + w.tap + w.holdHead);
  }
  loopEnd_ = end + 0.25f * static_cast<float>(rate_.Factor());
  recorder_.Stop();
  if (gameState_ == GameState::PauseGame) ResumeGame();
  LoopPass();
  return true;
}

bool GameManager::LoopToMark() { return loopMark_ && StartLoop(*loopMark_, clock_); }

void GameManager::StopLoop() {
  if (!loop_.on) return;
  loop_ = {};
  // The rest of the song goes on from here with its own notes, none of them behind.
  std::vector<ArrowDataItem> rest;
  for (const ArrowDataItem& note : fullTimeline_)
    if (spawner_.ArrivalOf(note) - spawner_.TimeMoveArrow() > clock_) rest.push_back(note);
  spawner_.SetTimeline(std::move(rest));
  fullTimeline_.clear();
  score_.Reset(Rules());
}

void GameManager::LoopPass() {
  judge_.DropAll();
  spawner_.ClearAllArrow();
  spawner_.SetTimeline(loopNotes_);
  // Practice: misses cost no health, and the bar never ends the song.
  BattleScore::Rules rules = Rules();
  rules.stepMiss = 0;
  rules.canLose = false;
  score_.Reset(rules);
  // The lead-in: 2 s of the player's time before the first arrow shows.
  const float first = spawner_.ArrivalOf(loopNotes_.front());
  const float to =
      std::max(0.0f, first - spawner_.TimeMoveArrow() - 2.0f * static_cast<float>(rate_.Factor()));
  eng::AudioSource* music = Music();
  if (!music) return;
  if (!music->isPlaying() && !music->isPaused()) SoundManager::Instance()->PlaySoundBGM(1, false);
  music->setTime(to);
  clock_ = to;
  SetTimerSong(SoundManager::Instance()->GetSongLength() - to);
}

void GameManager::CheckLoop() {
  if (gameState_ != GameState::Playing || clock_ < loopEnd_) return;
  PlaySummary pass = BuildSummary();
  ++loop_.passes;
  loop_.lastAccuracy = pass.accuracy;
  LoopPass();
}

}  // namespace Core
