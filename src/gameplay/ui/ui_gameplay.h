#pragma once
// The in-game screen: song, score, misses, time left, difficulty badge, the tug-of-war bar
// with both icons, the four lanes with targets and hit effects, the countdown and pause.
// Two layouts by the save's OptionUpsroll: up-scroll (targets on top, arrows rising) and
// down-scroll (targets on the lane buttons, arrows falling).
#include <memory>
#include <string>
#include <vector>

#include "gameplay/ui/hit_error_bar.h"
#include "platform/engine/input.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"
#include "platform/skeletal.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UIGameplay : public BaseUI {
 public:
  static constexpr const char* EffectAnimationName = "animation";
  static constexpr const char* DefaultIdEffect = "effect correct ";
  static constexpr int kLanes = 4;
  static constexpr int kSongTextSize = 34, kSongTextMin = 24;

  template <class T>
  using Ref = eng::Handle<T>;
  using SpriteRef = std::shared_ptr<const eng::Sprite>;

  // Found in the active panel at set-up.
  Ref<eng::Text> txtScore, txtMiss, txtSongName, txtTimer;
  Ref<eng::Image> imgDifficult, imgIconBoy, imgIconBoss;
  Ref<eng::Slider> sliderHP;
  Ref<eng::Button> btnPause;
  /// The tutorial's lesson word above the combo, and its strip (shown and hidden).
  Ref<eng::GameObject> goCue;
  Ref<eng::Text> txtCue;

  // Scene content.
  Ref<eng::Image> imgCountdown;
  std::vector<SpriteRef> lsSpriteDifficults, lsSpriteCountdowns;
  SpriteRef spriteBoy, spriteBoyLose, spriteEnemy, spriteEnemyLose;
  std::vector<Ref<eng::Image>> lsArrowTops;
  std::vector<SpriteRef> lsSpriteArrowNormals, lsSpriteArrowCorrects;
  std::vector<SpriteRef> lsSpriteBtnOns, lsSpriteBtnOffs;
  std::vector<Ref<eng::Image>> lsImgBtns, lsImgBtnArrows;
  Ref<eng::GameObject> transBot, transTop, transTarget, transIconBot, transIconTop;
  std::vector<eng::Transform*> lsTransSpawnArrowTop, lsTransSpawnArrowBot;
  std::vector<Ref<eng::GameObject>> lsGoTexts, lsGoArrowCorrectBots;
  std::vector<std::shared_ptr<const eng::Prefab>> lsGoEffectArrows;
  std::vector<Ref<skel::SkeletonAnimation>> lsGoEffectArrowsSkeleton;
  std::vector<Ref<eng::BoxCollider2D>> lsTargetTops, lsTargetBots;
  Ref<eng::GameObject> effectParent;  // where hit effect copies go
  eng::Vec3 scaleDefaultBtn{0.9f, 0.9f, 0.9f};
  bool isTest = false;
  Ref<eng::GameObject> bgNoti;
  /// Per lane: the early or late mark beside the lane's hit text.
  std::vector<Ref<eng::Text>> lsTxtTimings;
  Ref<HitErrorBar> hitErrorBar;
  /// Where the hit-error bar sits under the targets of each layout (canvas units).
  eng::Vec2 hitErrorPosUp, hitErrorPosDown;
  /// The lane buttons' press areas, and their centre and height per layout: with up-scroll
  /// they stop at the score panel's edge.
  std::vector<Ref<eng::GameObject>> lsGoLaneButtons;
  eng::Vec2 laneButtonUp, laneButtonDown;  // (centre y, height) in canvas units

  void Start() override;
  void Update() override;
  void OnSetUp(UIParam* param) override;

  void UpdateScoreText(int score);
  void UpdateMissText(int miss);
  void UpdateTimerText(float t);
  /// "mm:ss" of `t` rounded to whole seconds, halves to even.
  static std::string FormatTimer(float t);
  /// Keeps `text` on one line of `width` canvas units: a smaller size down to `minSize`, then
  /// the end cut off with "...". Sizes come from an average glyph width.
  static void FitOneLine(eng::Text& text, float width, int maxSize, int minSize);

  /// The bar is on the player's side (below half).
  bool CheckWinGame() const;
  std::vector<eng::Transform*> GetListTransformSpawnArrow() const;
  std::vector<eng::Transform*> GetListTargetArrow() const;
  /// Spawn-to-target distance in the plane, in world units.
  float GetDistanceMoveArrow() const;
  /// Shows the health (BattleScore::Health) on the bar and swaps the icons at half.
  void ShowHealth(float value);
  void SetSpriteIconEnemy(SpriteRef win, SpriteRef lose);
  void SetCorrectArrow(int lane);
  /// Shows the lane's hit text, the only one showing.
  void ShowText(int lane);
  /// The early or late mark of the lane's hit and a tick on the hit-error bar.
  void ShowHitError(int lane, float error);
  /// Shows `text` as the lesson cue, or hides the cue for null.
  void ShowCue(const char* text);
  /// The cue showing, or null.
  const char* Cue() const { return cue_; }
  /// "EARLY", "LATE" or nothing for a centred hit.
  static const char* TimingMark(float error);
  /// Reads the lanes' keys again (after a change in Options).
  void LoadLaneKeys();
  /// Autoplay: a held lane is released first.
  void Press(int lane);
  void Release(int lane);

  // Lane buttons and the pause button.
  void OnArrowClick(int lane);
  void OnArrowDownClick(int lane);
  void OnArrowUpClick(int lane);
  void OnArrowRightClick(int lane);
  void OnArrowClickUp(int lane);
  void OnArrowClickDownUp(int lane);
  void OnArrowClickUpUp(int lane);
  void OnArrowClickRightUp(int lane);
  /// A lane's button went down or up: that lane's handler of the eight above (lanes outside
  /// 0..3 are ignored).
  void OnLaneDown(int lane);
  void OnLaneUp(int lane);
  void OnPauseClick();

  /// The hit-flash tween id of a lane: DefaultIdEffect + the lane number.
  static const std::string& EffectId(int lane);
  bool IsUpScroll() const { return up_; }
  bool CountdownRunning() const { return static_cast<bool>(countdown_); }

 private:
  void FindPanelParts(eng::GameObject& panel, eng::GameObject& icons);
  void SetupUIArrow();
  eng::Routine Countdown(float step);
  void PressVisual(int lane, bool natural);
  void ReleaseVisual(int lane, bool natural);
  /// Up-scroll's score panel rises above an advert banner; the lane buttons rise with it.
  void PlaceLaneButtons();

  /// When the lane input being handled happened (real time); the frame's time when unset.
  double InputMoment() const;

  bool up_ = false;
  float laneShift_ = -1;
  double moment_ = -1;
  const char* cue_ = nullptr;
  eng::RoutineId countdown_;
  std::vector<eng::KeyCode> laneKeys_[kLanes];
  // The timer as last written, so an unchanged second is not formatted again.
  bool timerShown_ = false;
  long timerSeconds_ = 0;
  std::string timerText_;
};

}  // namespace Core
