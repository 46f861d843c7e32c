#include <string>

#include "gameplay/ui/pooled_effect.h"
#include "gameplay/ui/practice_controls.h"
#include "menus/banner/banner_safe_area.h"
#include "menus/option/text_item.h"
#include "platform/engine/physics.h"
#include "scenes/panels/panel_util.h"
#include "scenes/panels/panels.h"

namespace Scenes {
namespace {

using panel::AddImage;
using panel::AddText;
using panel::Fill;
using panel::LoadSprite;
using panel::Rect;
using L = LaneLayout;

// A lane object: drawn at `pos` canvas units from its parent, and the same place in world
// units, the space the arrows fly in. Its scale stays 1 so the drawing keeps full size.
eng::GameObject* LaneObject(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                            eng::Vec2 size) {
  eng::GameObject* go = Rect(parent, name, pos, size);
  go->transform().localPosition = {pos.x * L::kWorldPerCanvas, pos.y * L::kWorldPerCanvas, 0};
  return go;
}

eng::BoxCollider2D* AddTargetBox(eng::GameObject* go) {
  go->layer = L::kTargetLayer;
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->size = {L::kTargetBoxW * L::kWorldPerCanvas, L::kTargetBoxH * L::kWorldPerCanvas};
  box->isTrigger = true;
  return box;
}

// Score panel of one layout, 150 units tall: the bar between the difficulty badge and the
// timer with the pause button at the end, the texts below. Kept this flat so the bottom one
// (up-scroll) clears the lane buttons.
void BuildScorePanel(Core::UIGameplay* ui, eng::GameObject* panel, eng::GameObject** icons,
                     float edgeSide) {
  // Solid out to the screen's edge, so arrows come out from under the panel rather than
  // showing through it.
  AddImage(Rect(panel, "imgBacking", {0, edgeSide * 60}, {1080, 270}))->color = {0.12f, 0.1f, 0.2f,
                                                                                 1};
  AddImage(Fill(panel, "imgPanel"), "UI/Gameplay/panel_score");
  // The bar is the player's green; the opponent's red share grows from the left with the
  // slider's value, towards the boss icon's side.
  eng::GameObject* process = Rect(panel, "imgProcess", {-20, 32}, {560, 44});
  AddImage(process, "UI/Gameplay/health_player");
  eng::Image* bar = AddImage(Fill(process, "imgFill"), "UI/Gameplay/health_enemy");
  bar->type = eng::Image::Type::Filled;
  AddImage(Fill(process, "imgFrame"), "UI/Gameplay/health_frame");
  auto* slider = process->AddComponent<eng::Slider>();
  slider->fillImage = bar;
  slider->interactable = false;
  // The badge takes its picture's size when shown; the scale fits it beside the bar.
  eng::GameObject* badge = Rect(process, "imgDifficult", {-395, 0}, {300, 100});
  badge->transform().localScale = {0.6f, 0.6f, 1};
  AddImage(badge);
  eng::GameObject* frame = Rect(process, "imgFrameTime", {375, 0}, {160, 58});
  AddImage(frame, "UI/Gameplay/frame_time");
  AddText(Rect(frame, "Text", {0, 0}, {160, 58}), "00:00", 36);
  eng::GameObject* pause = Rect(process, "btnPause", {510, 0}, {96, 96});
  AddImage(pause, "UI/Gameplay/btn_pause");
  auto* btn = pause->AddComponent<eng::Button>();
  eng::Handle<Core::UIGameplay> self(ui);
  btn->onClick.AddListener([self] {
    if (self) self->OnPauseClick();
  });
  *icons = Rect(process, "transIcon", {0, 0}, {560, 96});
  AddImage(Rect(*icons, "imgBoy", {60, 0}, {96, 96}));
  AddImage(Rect(*icons, "imgBoss", {-60, 0}, {96, 96}));

  eng::GameObject* texts = Rect(panel, "transText", {0, -40}, {1000, 56});
  // The song title gets the widest share; the screen fits it to one line.
  AddText(Rect(texts, "txtScore", {-355, 0}, {290, 56}), "Score: 0", 34);
  AddText(Rect(texts, "txtMiss", {-75, 0}, {270, 56}), "|    Miss:0    |", 34);
  AddText(Rect(texts, "txtSong", {280, 0}, {440, 56}), "Song: ", 34);
}

std::shared_ptr<eng::Prefab> HitEffectPrefab(int lane) {
  auto prefab = std::make_shared<eng::Prefab>();
  prefab->name = "ArrowHitEffect" + std::to_string(lane);
  auto sprite = LoadSprite("UI/Effects/hit_burst_" + std::to_string(lane));
  prefab->build = [lane, sprite](eng::GameObject* parent) {
    eng::GameObject* go = Rect(parent, "effect" + std::to_string(lane), {0, 0}, {260, 260});
    go->AddComponent<eng::Image>()->sprite = sprite;
    go->AddComponent<Core::PooledEffect>();  // the screen never removes its copies
    return go;
  };
  return prefab;
}

// Under the targets of either layout (the screen moves it at set-up); it never takes presses,
// so the lane buttons under it keep working.
void BuildHitErrorBar(Core::UIGameplay* ui, eng::GameObject* root) {
  constexpr float kWidth = 640, kHeight = 34;
  constexpr int kTicks = 24;
  eng::GameObject* go = Rect(root, "hitErrorBar", {0, 0}, {kWidth, kHeight});
  eng::Image* back = AddImage(go);
  back->color = {0, 0, 0, 0.45f};
  back->raycastTarget = false;
  eng::Image* centre = AddImage(Rect(go, "imgCentre", {0, 0}, {4, kHeight + 10}));
  centre->color = {1, 1, 1, 0.85f};
  centre->raycastTarget = false;
  auto* bar = go->AddComponent<Core::HitErrorBar>();
  bar->halfWidth = kWidth / 2 - 6;
  for (int k = 0; k < kTicks; ++k) {
    eng::GameObject* tickGo = Rect(go, "tick" + std::to_string(k), {0, 0}, {8, kHeight - 6});
    eng::Image* tick = AddImage(tickGo);
    tick->raycastTarget = false;
    tickGo->SetActive(false);
    bar->lsTicks.emplace_back(tick);
  }
  ui->hitErrorBar = bar;
  ui->hitErrorPosUp = {0, L::kTargetTopY - 150};
  ui->hitErrorPosDown = {0, L::kTargetBotY - 150};
}

// The retry ring (it fills while the retry key is held), the skip-intro prompt and the label
// of a replay playing itself.
void BuildPracticeControls(eng::GameObject* root) {
  eng::GameObject* go = Rect(root, "goPractice", {0, 0}, {10, 10});
  auto* controls = go->AddComponent<Core::PracticeControls>();
  eng::Image* ring = AddImage(Rect(go, "imgRetryRing", {0, 80}, {180, 180}), "UI/Common/spinner");
  ring->type = eng::Image::Type::Filled;
  ring->fillMethod = eng::Image::FillMethod::Vertical;
  ring->raycastTarget = false;
  ring->gameObject().SetActive(false);
  controls->imgRetryRing = ring;

  eng::GameObject* skip = Rect(go, "btnSkipIntro", {0, -160}, {520, 110});
  AddImage(skip, "UI/Common/btn_blue");
  AddText(Fill(skip, "Text"), "Skip intro (Space)", 40);
  eng::Handle<Core::PracticeControls> self(controls);
  skip->AddComponent<eng::Button>()->onClick.AddListener([self] {
    if (self) self->OnSkipClick();
  });
  skip->SetActive(false);
  controls->goSkip = skip;

  eng::GameObject* replay = Rect(go, "goReplay", {0, 560}, {420, 90});
  eng::Image* strip = AddImage(replay);
  strip->color = {0, 0, 0, 0.5f};
  strip->raycastTarget = false;
  AddText(Fill(replay, "Text"), "REPLAY", 56)->color = {1, 0.84f, 0.3f, 1};
  replay->SetActive(false);
  controls->goReplay = replay;

  eng::GameObject* loop = Rect(go, "goLoop", {0, 560}, {900, 90});
  eng::Image* loopStrip = AddImage(loop);
  loopStrip->color = {0, 0, 0, 0.5f};
  loopStrip->raycastTarget = false;
  controls->txtLoop = AddText(Rect(loop, "txtLoop", {-90, 0}, {700, 90}), "LOOP", 44);
  eng::GameObject* stop = Rect(loop, "btnStopLoop", {350, 0}, {180, 80});
  AddImage(stop, "UI/Common/btn_blue");
  AddText(Fill(stop, "Text"), "STOP", 40);
  stop->AddComponent<eng::Button>()->onClick.AddListener([self] {
    if (self) self->OnStopLoopClick();
  });
  loop->SetActive(false);
  controls->goLoop = loop;
}

}  // namespace

Core::UIGameplay* BuildUIGameplayPanel(eng::GameObject* canvas) {
  eng::GameObject* root = panel::Fill(canvas, "UIGameplay");
  auto* ui = root->AddComponent<Core::UIGameplay>();
  ui->uiIndex = Core::UIIndex::UIGameplay;

  const char* kDiffs[] = {"easy", "normal", "hard"};
  for (const char* d : kDiffs)
    ui->lsSpriteDifficults.push_back(LoadSprite(std::string("UI/Difficulty/badge_") + d));
  for (const char* c : {"3", "2", "1"})
    ui->lsSpriteCountdowns.push_back(LoadSprite(std::string("UI/Countdown/countdown_") + c));
  ui->spriteBoy = LoadSprite("UI/Icons/icon_Boy_0");
  ui->spriteBoyLose = LoadSprite("UI/Icons/icon_Boy_0_lose");

  // Lane container: positions below are canvas units, world = canvas / 100.
  eng::GameObject* lanes = panel::Fill(root, "transLanes");
  // The row's origin sits on lane 0, so its distance to lane 0's spawn is the straight
  // travel of an arrow.
  eng::GameObject* target =
      LaneObject(lanes, "transTarget", {L::kLaneX[0], L::kTargetTopY}, {200, 200});
  eng::GameObject* buttonTargets = panel::Fill(lanes, "transButtonTargets");
  eng::GameObject* effects = panel::Fill(lanes, "transEffects");
  ui->transTarget = target;
  ui->effectParent = effects;

  eng::GameObject* buttons = panel::Fill(root, "transButtons");
  for (int i = 0; i < Core::UIGameplay::kLanes; ++i) {
    const std::string n = std::to_string(i);
    const float x = L::kLaneX[i];
    ui->lsSpriteArrowNormals.push_back(LoadSprite("UI/Arrows/target_" + n));
    ui->lsSpriteArrowCorrects.push_back(LoadSprite("UI/Arrows/target_hit_" + n));
    ui->lsSpriteBtnOns.push_back(LoadSprite("UI/Arrows/button_on_" + n));
    ui->lsSpriteBtnOffs.push_back(LoadSprite("UI/Arrows/button_off_" + n));

    eng::GameObject* top = LaneObject(target, "arrowTop" + n, {x - L::kLaneX[0], 0}, {200, 200});
    ui->lsArrowTops.emplace_back(AddImage(top));
    ui->lsTargetTops.emplace_back(AddTargetBox(top));
    eng::GameObject* skeleton = LaneObject(top, "effectSkeleton", {0, 0}, {260, 260});
    ui->lsGoEffectArrowsSkeleton.emplace_back(skeleton->AddComponent<skel::SkeletonAnimation>());

    eng::GameObject* bot =
        LaneObject(buttonTargets, "imgTarget" + n, {x, L::kTargetBotY}, {200, 200});
    ui->lsImgBtns.emplace_back(AddImage(bot, "UI/Arrows/target_" + n));
    ui->lsTargetBots.emplace_back(AddTargetBox(bot));
    eng::GameObject* arrow = LaneObject(bot, "imgArrow", {0, 0}, {200, 200});
    ui->lsImgBtnArrows.emplace_back(AddImage(arrow));
    eng::GameObject* flash = LaneObject(bot, "correct", {0, 0}, {240, 240});
    AddImage(flash, "UI/Arrows/flash_" + n);
    flash->SetActive(false);  // shown by a down-scroll hit only
    ui->lsGoArrowCorrectBots.emplace_back(flash);

    eng::GameObject* spawnTop = LaneObject(lanes, "spawnTop" + n, {x, L::kSpawnTopY}, {10, 10});
    eng::GameObject* spawnBot = LaneObject(lanes, "spawnBot" + n, {x, L::kSpawnBotY}, {10, 10});
    ui->lsTransSpawnArrowTop.push_back(&spawnTop->transform());
    ui->lsTransSpawnArrowBot.push_back(&spawnBot->transform());
    ui->lsGoEffectArrows.push_back(HitEffectPrefab(i));

    // A hit text picture that pops over the lane and hides itself.
    eng::GameObject* text = Rect(root, "txtHit" + n, {x, 0}, {320, 120});
    text->transform().localScale = {0.75f, 0.75f, 1};
    AddImage(text);
    auto* pop = text->AddComponent<Core::TextItem>();
    for (int k = 0; k < 4; ++k)
      pop->lsSprites.push_back(LoadSprite("UI/HitTexts/hit_text_" + std::to_string(k)));
    // The early or late mark sits just under the text and pops with it.
    ui->lsTxtTimings.emplace_back(AddText(Rect(text, "txtTiming", {0, -92}, {320, 56}), "", 44));
    text->SetActive(false);
    ui->lsGoTexts.emplace_back(text);

    // The lane button is held, so it listens to pointer down and up rather than clicks.
    eng::GameObject* btnGo = Rect(buttons, "btnArrow" + n, {x, L::kTargetBotY}, {270, 420});
    ui->lsGoLaneButtons.emplace_back(btnGo);
    AddImage(btnGo)->color = eng::Color::Clear();
    auto* btn = btnGo->AddComponent<eng::Button>();
    eng::Handle<Core::UIGameplay> self(ui);
    btn->onPointerDown.AddListener([self, i] {
      if (self) self->OnLaneDown(i);
    });
    btn->onPointerUp.AddListener([self, i] {
      if (self) self->OnLaneUp(i);
    });
  }

  BuildHitErrorBar(ui, root);
  // Down-scroll: the buttons reach the screen's bottom; up-scroll: they stop at the panel.
  ui->laneButtonDown = {L::kTargetBotY, 420};
  ui->laneButtonUp = {L::kTargetBotY + 59, 298};

  eng::GameObject* icons = nullptr;
  // On the screen's bottom edge, with the lane buttons just above it.
  eng::GameObject* bot = Rect(root, "transBot", {0, -885}, {1080, 150});
  BuildScorePanel(ui, bot, &icons, -1);
  bot->AddComponent<Core::BannerSafeArea>();  // the pause button stays above the banner
  ui->transBot = bot;
  ui->transIconBot = icons;
  eng::GameObject* topPanel = Rect(root, "transTop", {0, 885}, {1080, 150});
  BuildScorePanel(ui, topPanel, &icons, +1);
  ui->transTop = topPanel;
  ui->transIconTop = icons;

  // The tutorial's lesson word: above the combo (world y 2.4, digits a unit tall) and below
  // the up-scroll hit-error bar, clear of the hit texts at the centre. Its dark strip keeps
  // it readable over the stage's lights.
  eng::GameObject* cue = Rect(root, "goCue", {0, 450}, {720, 130});
  eng::Image* strip = AddImage(cue);
  strip->color = {0, 0, 0, 0.5f};
  strip->raycastTarget = false;
  ui->txtCue = AddText(Rect(cue, "txtCue", {0, 0}, {720, 130}), "", 96);
  ui->goCue = cue;
  cue->SetActive(false);

  eng::GameObject* countdown = Rect(root, "imgCountdown", {0, 200}, {500, 300});
  ui->imgCountdown = AddImage(countdown);
  countdown->SetActive(false);
  eng::GameObject* noti = Rect(root, "bgNoti", {0, 0}, {900, 300});
  AddImage(noti, "UI/Common/panel_small");
  ui->bgNoti = noti;
  BuildPracticeControls(root);
  return ui;
}

}  // namespace Scenes
