// What happens on a press, from the session's side: lanes go to the judge at the music time
// of their moment, and what the judge decides moves the score, the poses and the arrows.
#include <cmath>

#include "gameplay/arrows/arrow.h"
#include "gameplay/arrows/arrow_host.h"
#include "gameplay/arrows/combo_correct.h"
#include "gameplay/arrows/target_arrow.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/session/game_manager.h"
#include "gameplay/stage/character_pose.h"
#include "gameplay/ui/ui_gameplay.h"
#include "platform/engine/time.h"
#include "platform/pool.h"

namespace Core {

class GameManager::Reactions final : public JudgeListener,
                                     public BattleScore::Listener,
                                     public ArrowHost {
 public:
  explicit Reactions(GameManager& gm) : gm_(gm) {}

  // --- the judge --------------------------------------------------------------------------
  void OnEmptyPress(int lane, float time) override {
    gm_.stage_.SetAnimationMain(pose::Miss(lane), 0, gm_.ArrowSpeed());
    OpponentTaunts(lane);
    gm_.score_.Miss(time, Recording());
  }
  void OnHit(const JudgedNote& note, float error) override {
    if (Arrow* arrow = ArrowOf(note)) arrow->SetCorrect();
    gm_.score_.Timed(note.lane, note.arrival + error, error, Recording());
  }
  void OnCredit(const JudgedNote& note, bool released) override {
    if (released)
      if (Arrow* arrow = ArrowOf(note)) arrow->SetInvisibleTrail();
    gm_.AddScore();
  }
  void OnPassed(const JudgedNote& note) override {
    gm_.stage_.SetAnimationMain(pose::Miss(note.lane), 0, gm_.ArrowSpeed());
    OpponentTaunts(note.lane);
    gm_.score_.Miss(gm_.clock_, Recording());
  }
  /// An imported song has no opponent part: the opponent answers the player's misses instead.
  void OpponentTaunts(int lane) {
    if (gm_.IsImported()) gm_.stage_.SetAnimationEnemy(pose::Sing(lane), 0, gm_.ArrowSpeed());
  }
  void OnOpponentNote(const JudgedNote& note) override {
    gm_.stage_.SetAnimationEnemy(pose::Sing(note.lane), note.hold, gm_.ArrowSpeed());
  }

  // --- the score ----------------------------------------------------------------------------
  void OnScoreChanged(const BattleScore&) override { gm_.ShowScore(); }
  void OnHitTimed(const BattleScore&, int lane, float error) override {
    gm_.Screen().ShowHitError(lane, error);
  }
  void OnLost(const BattleScore&) override { gm_.ShowGameLose(); }

  // --- the arrows ---------------------------------------------------------------------------
  float Clock() const override { return gm_.clock_; }
  bool UpScroll() const override { return gm_.gameSave_ && gm_.gameSave_->OptionUpsroll; }
  bool AutoPlay() const override { return gm_.autoPlay_; }
  float ScreenShape() const override { return gm_.sizeScreen; }
  bool Vibrates() const override { return gm_.gameSave_ && gm_.gameSave_->VibrateOn; }
  const eng::Transform* Target(int lane) const override {
    const auto& targets = gm_.spawner_.Targets();
    return lane >= 0 && lane < static_cast<int>(targets.size()) ? targets[lane] : nullptr;
  }
  void PlayerPose(float index, float timeLoop) override {
    gm_.stage_.SetAnimationMain(index, timeLoop, gm_.ArrowSpeed());
  }
  void ShowHit(int lane) override {
    gm_.Screen().SetCorrectArrow(lane);
    gm_.Screen().ShowText(lane);
  }
  void AutoPress(int lane) override { gm_.Screen().Press(lane); }
  void AutoRelease(int lane) override { gm_.Screen().Release(lane); }
  void OnArrowGone(Arrow& arrow) override {
    const float now = gm_.clock_;
    if (const JudgedNote* n = gm_.judge_.Find(&arrow);
        n && n->mustHit && n->reachStart < now && now < n->reachEnd)
      gm_.recorder_.Gone(n->lane, n->arrival, now, gm_.judge_.horizon());
    gm_.judge_.End(&arrow, now, *this);
  }

 private:
  // Hits and misses before the music starts (the countdown) show, but stay out of the summary.
  bool Recording() const { return gm_.gameState_ == GameState::Playing; }
  static Arrow* ArrowOf(const JudgedNote& note) {
    return const_cast<Arrow*>(static_cast<const Arrow*>(note.owner));
  }

  GameManager& gm_;
};

GameManager::GameManager() : reactions_(std::make_unique<Reactions>(*this)) {
  score_.SetListener(reactions_.get());
}

GameManager::~GameManager() {
  if (ArrowHost::Installed() == reactions_.get()) ArrowHost::Set(nullptr);
}

ArrowHost& GameManager::Host() { return *reactions_; }

UIGameplay& GameManager::Screen() const { return *scene_.uiGameplay; }

float GameManager::MusicAt(double realTime) const {
  const eng::AudioSource* src = SoundManager::Instance()->bgmSource.get();
  if (!MusicRunning() || !src) return clock_;
  return static_cast<float>(src->TimeAt(realTime));
}

void GameManager::TickClock() {
  if (MusicRunning()) {
    clock_ = MusicPosition();
    clockOnMusic_ = true;
  } else if (clockOnMusic_) {
    // Played out or stopped: the last arrows finish their run on game time.
    clock_ += eng::Time::deltaTime();
  }
}

void GameManager::LateUpdate() { judge_.Advance(clock_, *reactions_); }

// While paused the arrows stand still and the player cannot see the lanes under the pause
// screen: a key or touch then is neither a hit nor a miss.
// A watched replay plays the lanes itself.
void GameManager::OnButtonClickDown(int indexArrow, double realTime) {
  if (gameState_ == GameState::PauseGame || watching_) return;
  if (indexArrow < 0 || indexArrow >= Judge::kLanes) return;
  PressAt(indexArrow, true, MusicAt(realTime));
}

void GameManager::OnButtonClickUp(int index, double realTime) {
  if (gameState_ == GameState::PauseGame || watching_) return;
  if (index < 0 || index >= Judge::kLanes) return;
  PressAt(index, false, MusicAt(realTime));
}

void GameManager::PressAt(int lane, bool down, float time) {
  LitTarget(lane, down);
  // Written down before it is judged: the judging can end the song and clear the arrows.
  recorder_.Input(lane, down, time, gameState_ == GameState::Playing, judge_.horizon());
  judge_.Press(lane, down, time, *reactions_);
}

void GameManager::LitTarget(int lane, bool pressed) {
  const auto& targets = spawner_.TargetArrows();
  if (lane < static_cast<int>(targets.size())) targets[lane]->SetIsPress(pressed);
}

bool GameManager::CheckPress(int index) const { return judge_.Held(index); }

void GameManager::AddScore() {
  const ComboCorrect& combo = *scene_.comboCorrect;
  eng::GameObject* copy = eng::ObjectPool::Spawn(*scene_.comboPrefab, combo.gameObject().parent());
  copy->transform().localPosition = combo.transform().localPosition;
  copy->transform().localScale = combo.transform().localScale;
  copy->SetActive(true);
  copy->GetComponent<ComboCorrect>()->SetComboText(score_.Combo() + 1);
  score_.Credit();
}

void GameManager::ShowScore() {
  UIGameplay& screen = *scene_.uiGameplay;
  screen.UpdateScoreText(score_.Score());
  screen.UpdateMissText(score_.Misses());
  screen.ShowHealth(score_.Health());
}

}  // namespace Core
