/*
 * Runs the battle screen: it lays out the lanes for the chosen scroll direction, counts the song
 * in, and shows score, misses, health, time and hit feedback. OnSetUp caches the scroll option in
 * up_, points the shared handles at the parts of the active panel and starts Countdown, which ends
 * by setting the playing state. The display methods then write through those handles and do
 * nothing for a part that is absent.
 */
#include "gameplay/ui/ui_gameplay.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/advertisements.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"
#include "gameplay/ui/play_settings.h"
#include "platform/engine/log.h"
#include "ui_manager/ui_manager.h"

namespace Core {
namespace {

// Finds a component by its path under `root`. A missing object is logged and gives an empty
// handle, so the screen goes on without that part.
template <class T>
eng::Handle<T> Part(eng::GameObject& root, const char* path) {
  eng::GameObject* go = root.Find(path);
  if (!go) {
    // Formatted, not concatenated: GCC 12 warns falsely on a string + a known literal here.
    char message[160];
    std::snprintf(message, sizeof message, "UIGameplay: panel part missing: %s", path);
    eng::Debug::LogError(message);
    return nullptr;
  }
  return go->GetComponent<T>();
}

// `natural` resizes the image to its sprite. A null sprite is still assigned, but the size is then
// left alone.
void ShowSprite(eng::Image* img, const std::shared_ptr<const eng::Sprite>& sprite, bool natural) {
  if (!img) return;
  img->sprite = sprite;
  if (natural && sprite) img->SetNativeSize();
}

void SetActive(const eng::Handle<eng::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

}  // namespace

void UIGameplay::Start() {
  SetActive(bgNoti, false);
  LoadLaneKeys();
}

void UIGameplay::LoadLaneKeys() {
  // laneKeys_ is a copy, so a key rebound in the settings takes effect here at the next load;
  // OnSetUp repeats the load for each song.
  for (int lane = 0; lane < kLanes; ++lane) laneKeys_[lane] = PlaySettings::LaneKeys(lane);
}

// The order matters: up_ is read first because the layout depends on it, and FindPanelParts must
// come before the song name, slider and pause button are touched, or the values would go to the
// panel used before.
void UIGameplay::OnSetUp(UIParam* param) {
  auto* p = dynamic_cast<GameplayParam*>(param);
  GameplayParam none;
  // A null or different parameter type is replaced by a default one, so `p` can be used below
  // without a test.
  if (!p) p = &none;
  ScreenLink& link = ScreenLink::Get();
  link.SetFirstOpen();
  up_ = link.OptionUpsroll();

  SoundManager::Instance()->StopAll();
  LoadLaneKeys();
  for (auto& go : lsGoTexts) SetActive(go, false);
  cue_ = nullptr;
  SetActive(goCue, false);
  if (hitErrorBar) {
    hitErrorBar->Clear();
    hitErrorBar->transform().anchoredPosition = up_ ? hitErrorPosUp : hitErrorPosDown;
  }
  for (int i = 0; i < kLanes; ++i) {
    if (i < static_cast<int>(lsTargetTops.size()) && lsTargetTops[i])
      lsTargetTops[i]->setEnabled(up_);
    if (i < static_cast<int>(lsTargetBots.size()) && lsTargetBots[i])
      lsTargetBots[i]->setEnabled(!up_);
  }

  SetActive(transTarget, up_);
  SetActive(transBot, up_);
  SetActive(transTop, !up_);
  eng::GameObject* panel = (up_ ? transBot : transTop).get();
  eng::GameObject* icons = (up_ ? transIconBot : transIconTop).get();
  // If either root is missing, the handles keep what they pointed to before.
  if (panel && icons) FindPanelParts(*panel, *icons);

  // Stays off until Countdown finishes, so a pause cannot interrupt the count-in.
  if (btnPause) btnPause->interactable = false;
  if (txtSongName) {
    txtSongName->text = "Song: " + p->nameSong;
    FitOneLine(*txtSongName, txtSongName->transform().sizeDelta.x, kSongTextSize, kSongTextMin);
  }
  // Marks the layout as not placed. Otherwise a switch of scroll direction with an equal shift,
  // such as 0 without a banner, would return early and keep the old positions.
  laneShift_ = -1;
  PlaceLaneButtons();
  // A negative difficulty becomes a huge size_t, so the one comparison below rejects it as well.
  size_t d = static_cast<size_t>(p->difficult);
  if (d < lsSpriteDifficults.size()) {
    if (imgCountdown) imgCountdown->sprite = lsSpriteDifficults[d];
    ShowSprite(imgDifficult.get(), lsSpriteDifficults[d], true);
  }
  if (sliderHP) {
    sliderHP->maxValue = static_cast<float>(p->maxValueSlider);
    // The bar starts at its middle, for example 50 of 100, which CheckWinGame does not count as a
    // win.
    sliderHP->setValue(sliderHP->maxValue * 0.5f);
  }
  if (imgIconBoy) imgIconBoy->sprite = spriteBoy;

  SetupUIArrow();
  // A set-up during a running count-in must stop it, or both routines would start the music and
  // set the playing state.
  if (countdown_) StopCoroutine(countdown_);
  countdown_ = StartCoroutine(Countdown(p->countdownStep > 0 ? p->countdownStep : 1));
}

void UIGameplay::PlaceLaneButtons() {
  const float shift = up_ ? Kestrune::Ads::Advertisements::bannerReservedHeight() : 0;
  // Calls with an unchanged shift cost only this comparison.
  if (shift == laneShift_) return;
  laneShift_ = shift;
  // Not a point: x holds the buttons' vertical position and y their height.
  const eng::Vec2 rect = up_ ? laneButtonUp : laneButtonDown;
  for (auto& go : lsGoLaneButtons) {
    if (!go) continue;
    go->transform().anchoredPosition.y = rect.x + shift;
    go->transform().sizeDelta.y = rect.y;
  }
  // Their pictures with them (in down-scroll the pictures are the targets and stay put).
  for (auto& img : lsImgBtns)
    if (img) img->transform().anchoredPosition.y = laneButtonDown.x + shift;
}

// Both panels use the same child paths, so one set of handles serves whichever panel is active.
void UIGameplay::FindPanelParts(eng::GameObject& panel, eng::GameObject& icons) {
  sliderHP = Part<eng::Slider>(panel, "imgProcess");
  txtScore = Part<eng::Text>(panel, "transText/txtScore");
  txtMiss = Part<eng::Text>(panel, "transText/txtMiss");
  txtSongName = Part<eng::Text>(panel, "transText/txtSong");
  imgDifficult = Part<eng::Image>(panel, "imgProcess/imgDifficult");
  txtTimer = Part<eng::Text>(panel, "imgProcess/imgFrameTime/Text");
  btnPause = Part<eng::Button>(panel, "imgProcess/btnPause");
  imgIconBoy = Part<eng::Image>(icons, "imgBoy");
  imgIconBoss = Part<eng::Image>(icons, "imgBoss");
}

void UIGameplay::SetupUIArrow() {
  for (int i = 0; i < kLanes; ++i) {
    if (up_) {
      if (i < static_cast<int>(lsArrowTops.size()) &&
          i < static_cast<int>(lsSpriteArrowNormals.size()))
        ShowSprite(lsArrowTops[i].get(), lsSpriteArrowNormals[i], true);
    } else if (i < static_cast<int>(lsGoArrowCorrectBots.size())) {
      SetActive(lsGoArrowCorrectBots[i], false);
    }
  }
  // Runs after the sprites above are set, so each lane starts the song in its released look.
  for (int i = 0; i < kLanes; ++i) ReleaseVisual(i, true);
}

// With three sprites and a step of 1 s, the pictures start at 0, 1 and 2 s, the go sound plays at
// 3 s, and the music and the playing state follow at 4 s.
eng::Routine UIGameplay::Countdown(float step) {
  ScreenLink::Get().SetGameState(GameState::Ready);
  if (imgCountdown) imgCountdown->gameObject().SetActive(true);
  for (size_t i = 0; i < lsSpriteCountdowns.size(); ++i) {
    ShowSprite(imgCountdown.get(), lsSpriteCountdowns[i], true);
    // Sound effects 1, 2 and so on go with sprites 0, 1 and so on, so the sprite list must keep
    // the order of SoundIndex.
    SoundManager::Instance()->PlaySoundFX(static_cast<SoundIndex>(i + 1), false);
    co_await eng::WaitForSeconds{step};
  }
  if (imgCountdown) imgCountdown->gameObject().SetActive(false);
  SoundManager::Instance()->PlaySoundFX(SoundIndex::Go, false);
  co_await eng::WaitForSeconds{step};
  SoundManager::Instance()->PlaySoundBGM(1, false);
  ScreenLink::Get().SetGameState(GameState::Playing);
  if (btnPause) btnPause->interactable = true;
  // Cleared so that the next OnSetUp does not try to stop a routine that has already ended.
  countdown_ = {};
}

// The texts change on every hit and miss: formatted in place so the strings keep their
// buffers instead of allocating new ones.
void UIGameplay::UpdateScoreText(int score) {
  if (!txtScore) return;
  char buf[32];
  // The longest 32-bit number takes 11 characters, 18 with the label, so the text is never cut and
  // `n` is its true length.
  int n = std::snprintf(buf, sizeof buf, "Score: %d", score);
  txtScore->text.assign(buf, static_cast<size_t>(n));
}

void UIGameplay::UpdateMissText(int miss) {
  if (!txtMiss) return;
  char buf[40];
  int n = std::snprintf(buf, sizeof buf, "|    Miss:%d    |", miss);
  txtMiss->text.assign(buf, static_cast<size_t>(n));
}

// Rounds to whole seconds before splitting: 75.4 gives "01:15", and 62.5 goes to the even 62 and
// gives "01:02".
std::string UIGameplay::FormatTimer(float t) {
  // nearbyint rounds halves to even in the default rounding mode.
  long r = std::lround(std::nearbyint(t));
  auto two = [](long v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%s%02ld", v < 0 ? "-" : "", std::labs(v));
    return std::string(buf);
  };
  return two(r / 60) + ":" + two(r % 60);
}

// Shrinks the font a step at a time down to `minSize`, then cuts the text. Width is estimated as
// count x 0.6 x size: 30 characters in a width of 400 need 720 at size 40 and fit at 22 with 396.
// The count is in bytes, so text with multi-byte characters is taken as wider than it is.
void UIGameplay::FitOneLine(eng::Text& text, float width, int maxSize, int minSize) {
  // Bold glyphs of the game's font average a little over half their size in width.
  constexpr float kGlyph = 0.6f;
  const auto fits = [&](size_t chars, int size) {
    return static_cast<float>(chars) * kGlyph * static_cast<float>(size) <= width;
  };
  int size = maxSize;
  while (size > minSize && !fits(text.text.size(), size)) --size;
  text.fontSize = size;
  if (fits(text.text.size(), size)) return;
  size_t keep = static_cast<size_t>(width / (kGlyph * static_cast<float>(size)));
  // Leaves room for the three dots. The test stops the unsigned value from wrapping when fewer
  // than three characters fit. With width 400 and size 25, 26 fit and 23 are kept.
  keep = keep > 3 ? keep - 3 : 0;
  // Never inside a character of several bytes, nor after a space.
  while (keep > 0 && (static_cast<unsigned char>(text.text[keep]) & 0xC0) == 0x80) --keep;
  while (keep > 0 && text.text[keep - 1] == ' ') --keep;
  text.text = text.text.substr(0, keep) + "...";
}

void UIGameplay::UpdateTimerText(float t) {
  if (!txtTimer) return;
  // The text changes once a second: skip the formatting while the shown second is the same.
  const long seconds = std::lround(std::nearbyint(t));
  // The label's own text is compared as well, because FindPanelParts can point txtTimer at the
  // other panel's label, which may show something else.
  if (timerShown_ && seconds == timerSeconds_ && txtTimer->text == timerText_) return;
  txtTimer->text = FormatTimer(t);
  timerText_ = txtTimer->text;
  timerSeconds_ = seconds;
  timerShown_ = true;
}

bool UIGameplay::CheckWinGame() const {
  // Strictly below half: a bar exactly in the middle is not a win, nor is a missing slider.
  return sliderHP && sliderHP->value() < sliderHP->maxValue * 0.5f;
}

// The session asks for the lane geometry before the screen is shown (and so before OnSetUp
// caches the option), so these read the save's scroll option directly.
std::vector<eng::Transform*> UIGameplay::GetListTransformSpawnArrow() const {
  return ScreenLink::Get().OptionUpsroll() ? lsTransSpawnArrowBot : lsTransSpawnArrowTop;
}

std::vector<eng::Transform*> UIGameplay::GetListTargetArrow() const {
  std::vector<eng::Transform*> out;
  // A missing image adds a null entry instead of being skipped, so the index in the list stays the
  // lane number.
  for (auto& img : ScreenLink::Get().OptionUpsroll() ? lsArrowTops : lsImgBtns)
    out.push_back(img ? &img->transform() : nullptr);
  return out;
}

// Distance from spawn point to target in the x-y plane, with depth ignored. Lane 0 stands for all
// lanes. Returns 0 when either end is missing, so a caller that divides by it must test first.
float UIGameplay::GetDistanceMoveArrow() const {
  eng::Vec3 a, b;
  if (ScreenLink::Get().OptionUpsroll()) {
    if (!transTarget || lsTransSpawnArrowBot.empty()) return 0;
    a = transTarget->transform().position();
    b = lsTransSpawnArrowBot[0]->position();
  } else {
    if (lsTransSpawnArrowTop.empty() || lsImgBtns.empty() || !lsImgBtns[0]) return 0;
    a = lsTransSpawnArrowTop[0]->position();
    b = lsImgBtns[0]->transform().position();
  }
  return std::hypot(a.x - b.x, a.y - b.y);
}

void UIGameplay::ShowHealth(float value) {
  if (!sliderHP) return;
  sliderHP->setValue(value);
  // Above the middle the opponent leads. With a maximum of 100, a value of 50 still shows the
  // player's normal icon and 51 the losing one.
  bool opponentSide = sliderHP->value() > sliderHP->maxValue * 0.5f;
  if (imgIconBoy) imgIconBoy->sprite = opponentSide ? spriteBoyLose : spriteBoy;
  if (imgIconBoss) imgIconBoss->sprite = opponentSide ? spriteEnemy : spriteEnemyLose;
}

void UIGameplay::SetSpriteIconEnemy(SpriteRef win, SpriteRef lose) {
  spriteEnemy = std::move(win);
  spriteEnemyLose = std::move(lose);
  // Shows the normal icon at once; the next ShowHealth chooses between the two by the bar.
  if (imgIconBoss) imgIconBoss->sprite = spriteEnemy;
}

void UIGameplay::ShowText(int lane) {
  if (lane < 0 || lane >= static_cast<int>(lsGoTexts.size())) return;
  // One text at a time; switching it off first replays the pop for a quick second hit.
  for (auto& go : lsGoTexts) SetActive(go, false);
  // Removes the mark of the previous hit. ShowHitError writes the new one, so it has to be called
  // after this method for the mark to stay.
  if (lane < static_cast<int>(lsTxtTimings.size()) && lsTxtTimings[lane])
    lsTxtTimings[lane]->text.clear();
  SetActive(lsGoTexts[lane], true);
}

// The comparison below is of addresses, not of characters, and the pointer is kept between calls.
// Pass strings that outlive the cue, such as literals: a buffer rewritten in place would not count
// as a change. Null hides the cue.
void UIGameplay::ShowCue(const char* text) {
  // Called every tutorial frame: only a change touches the text.
  if (text == cue_) return;
  cue_ = text;
  if (text && txtCue) txtCue->text = text;
  SetActive(goCue, text != nullptr);
}

// Uses the same limit as the bar's centre colour, so text and tick agree: -0.03 s gives "EARLY",
// while 0.01 s or exactly the limit gives no mark.
const char* UIGameplay::TimingMark(float error) {
  if (error < -HitErrorBar::kCentre) return "EARLY";
  if (error > HitErrorBar::kCentre) return "LATE";
  return "";
}

void UIGameplay::ShowHitError(int lane, float error) {
  if (lane >= 0 && lane < static_cast<int>(lsTxtTimings.size()) && lsTxtTimings[lane]) {
    eng::Text& mark = *lsTxtTimings[lane];
    mark.text = TimingMark(error);
    mark.color = error < 0 ? eng::Color{0.55f, 0.8f, 1, 1} : eng::Color{1, 0.75f, 0.35f, 1};
  }
  // Outside the lane test, so a hit without a timing text still gets its tick.
  if (hitErrorBar) hitErrorBar->AddTick(error);
}

void UIGameplay::OnPauseClick() {
  SoundManager* sm = SoundManager::Instance();
  sm->PlaySoundFX(SoundIndex::Click, false);
  ScreenLink::Get().SetGameState(GameState::PauseGame);
  // Pauses the music source alone, so this call does not cut off the click sound started above.
  if (sm->bgmSource) sm->bgmSource->Pause();
  // A hit text frozen mid-pop would sit over the pause screen's buttons.
  for (auto& go : lsGoTexts) SetActive(go, false);
  UIManager* ui = UIManager::Instance();
  ui->ShowUI(UIIndex::UIPause);
}

}  // namespace Core
