#include <string>

#include "gameplay/stage/stage_controllers.h"
#include "platform/engine/physics.h"
#include "scenes/panels/panel_util.h"
#include "scenes/panels/panels.h"

namespace Scenes {
namespace {

using panel::AddImage;
using panel::AddText;
using panel::LoadSprite;
using panel::Rect;
using L = LaneLayout;

// A lane object in the world container: drawn at `pos`, and at `pos` (scaled) in the world.
eng::GameObject* LaneObject(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                            eng::Vec2 size) {
  eng::GameObject* go = Rect(parent, name, pos, size);
  go->transform().localPosition = {pos.x, pos.y, 0};
  return go;
}

eng::BoxCollider2D* AddTargetBox(eng::GameObject* go) {
  go->layer = L::kTargetLayer;
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->size = {L::kTargetBoxW, L::kTargetBoxH};
  box->isTrigger = true;
  return box;
}

// Score panel of one layout: bar, badge, timer, pause, texts and the icon group.
void BuildScorePanel(Core::UIGameplay* ui, eng::GameObject* panel, eng::GameObject** icons) {
  eng::GameObject* process = Rect(panel, "imgProcess", {0, 0}, {800, 60});
  eng::Image* bar = AddImage(process, "UI/Gameplay/bar_fill");
  bar->type = eng::Image::Type::Filled;
  auto* slider = process->AddComponent<eng::Slider>();
  slider->fillImage = bar;
  slider->interactable = false;
  AddImage(Rect(process, "imgDifficult", {-330, 70}, {160, 60}));
  eng::GameObject* frame = Rect(process, "imgFrameTime", {330, 70}, {180, 60});
  AddImage(frame, "UI/Gameplay/frame_time");
  AddText(Rect(frame, "Text", {0, 0}, {180, 60}), "00:00", 40);
  eng::GameObject* pause = Rect(process, "btnPause", {470, 0}, {110, 110});
  AddImage(pause, "UI/Gameplay/btn_pause");
  auto* btn = pause->AddComponent<eng::Button>();
  eng::Handle<Core::UIGameplay> self(ui);
  btn->onClick.AddListener([self] {
    if (self) self->OnPauseClick();
  });
  *icons = Rect(process, "transIcon", {0, 0}, {800, 140});
  AddImage(Rect(*icons, "imgBoy", {120, 0}, {140, 140}));
  AddImage(Rect(*icons, "imgBoss", {-120, 0}, {140, 140}));

  eng::GameObject* texts = Rect(panel, "transText", {0, -70}, {1000, 60});
  AddText(Rect(texts, "txtScore", {-330, 0}, {330, 60}), "Score: 0", 36);
  AddText(Rect(texts, "txtMiss", {0, 0}, {330, 60}), "|    Miss:0    |", 36);
  AddText(Rect(texts, "txtSong", {330, 0}, {330, 60}), "Song: ", 36);
}

std::shared_ptr<eng::Prefab> HitEffectPrefab(int lane) {
  auto prefab = std::make_shared<eng::Prefab>();
  prefab->name = "ArrowHitEffect" + std::to_string(lane);
  auto sprite = LoadSprite("UI/Gameplay/hit_effect_" + std::to_string(lane));
  prefab->build = [lane, sprite](eng::GameObject* parent) {
    eng::GameObject* go = Rect(parent, "effect" + std::to_string(lane), {0, 0}, {260, 260});
    go->AddComponent<eng::Image>()->sprite = sprite;
    go->AddComponent<Core::AutoDestroy>();  // the screen never removes its copies
    return go;
  };
  return prefab;
}

}  // namespace

Core::UIGameplay* BuildUIGameplayPanel(eng::GameObject* canvas) {
  eng::GameObject* root = panel::Fill(canvas, "UIGameplay");
  auto* ui = root->AddComponent<Core::UIGameplay>();
  ui->uiIndex = Core::UIIndex::UIGameplay;

  const char* kDiffs[] = {"easy", "normal", "hard"};
  for (const char* d : kDiffs)
    ui->lsSpriteDifficults.push_back(LoadSprite(std::string("UI/Gameplay/difficult_") + d));
  for (const char* c : {"3", "2", "1"})
    ui->lsSpriteCountdowns.push_back(LoadSprite(std::string("UI/Gameplay/countdown_") + c));
  ui->spriteBoy = LoadSprite("UI/Icons/icon_Boy_0");
  ui->spriteBoyLose = LoadSprite("UI/Icons/icon_Boy_0_lose");

  // World-space lane container: positions below are canvas units, world = canvas / 100.
  eng::GameObject* lanes = panel::Fill(root, "transLanes");
  lanes->transform().localScale = {L::kWorldPerCanvas, L::kWorldPerCanvas, 1};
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
    ui->lsSpriteArrowNormals.push_back(LoadSprite("UI/Gameplay/target_" + n));
    ui->lsSpriteArrowCorrects.push_back(LoadSprite("UI/Gameplay/target_hit_" + n));
    ui->lsSpriteBtnOns.push_back(LoadSprite("UI/Gameplay/btn_on_" + n));
    ui->lsSpriteBtnOffs.push_back(LoadSprite("UI/Gameplay/btn_off_" + n));

    eng::GameObject* top = LaneObject(target, "arrowTop" + n, {x - L::kLaneX[0], 0}, {200, 200});
    ui->lsArrowTops.emplace_back(AddImage(top));
    ui->lsTargetTops.emplace_back(AddTargetBox(top));
    eng::GameObject* skeleton = LaneObject(top, "effectSkeleton", {0, 0}, {260, 260});
    ui->lsGoEffectArrowsSkeleton.emplace_back(skeleton->AddComponent<skel::SkeletonAnimation>());

    eng::GameObject* bot =
        LaneObject(buttonTargets, "imgTarget" + n, {x, L::kTargetBotY}, {200, 200});
    ui->lsImgBtns.emplace_back(AddImage(bot, "UI/Gameplay/target_" + n));
    ui->lsTargetBots.emplace_back(AddTargetBox(bot));
    eng::GameObject* arrow = LaneObject(bot, "imgArrow", {0, 0}, {200, 200});
    ui->lsImgBtnArrows.emplace_back(AddImage(arrow));
    eng::GameObject* flash = LaneObject(bot, "correct", {0, 0}, {240, 240});
    AddImage(flash, "UI/Gameplay/target_hit_" + n);
    ui->lsGoArrowCorrectBots.emplace_back(flash);

    eng::GameObject* spawnTop = LaneObject(lanes, "spawnTop" + n, {x, L::kSpawnTopY}, {10, 10});
    eng::GameObject* spawnBot = LaneObject(lanes, "spawnBot" + n, {x, L::kSpawnBotY}, {10, 10});
    ui->lsTransSpawnArrowTop.push_back(&spawnTop->transform());
    ui->lsTransSpawnArrowBot.push_back(&spawnBot->transform());
    ui->lsGoEffectArrows.push_back(HitEffectPrefab(i));

    eng::GameObject* text = Rect(root, "txtHit" + n, {x, 0}, {240, 80});
    AddText(text, "Sick!", 44);
    ui->lsGoTexts.emplace_back(text);

    // The lane button is held, so it listens to pointer down and up rather than clicks.
    eng::GameObject* btnGo = Rect(buttons, "btnArrow" + n, {x, L::kTargetBotY}, {270, 420});
    AddImage(btnGo)->color = eng::Color::Clear();
    auto* btn = btnGo->AddComponent<eng::Button>();
    eng::Handle<Core::UIGameplay> self(ui);
    btn->onPointerDown.AddListener([self, i] {
      if (!self) return;
      switch (i) {
        case 0:
          self->OnArrowClick(i);
          break;
        case 1:
          self->OnArrowDownClick(i);
          break;
        case 2:
          self->OnArrowUpClick(i);
          break;
        default:
          self->OnArrowRightClick(i);
          break;
      }
    });
    btn->onPointerUp.AddListener([self, i] {
      if (!self) return;
      switch (i) {
        case 0:
          self->OnArrowClickUp(i);
          break;
        case 1:
          self->OnArrowClickDownUp(i);
          break;
        case 2:
          self->OnArrowClickUpUp(i);
          break;
        default:
          self->OnArrowClickRightUp(i);
          break;
      }
    });
  }

  eng::GameObject* icons = nullptr;
  eng::GameObject* bot = Rect(root, "transBot", {0, -860}, {1080, 200});
  BuildScorePanel(ui, bot, &icons);
  ui->transBot = bot;
  ui->transIconBot = icons;
  eng::GameObject* topPanel = Rect(root, "transTop", {0, 860}, {1080, 200});
  BuildScorePanel(ui, topPanel, &icons);
  ui->transTop = topPanel;
  ui->transIconTop = icons;

  eng::GameObject* countdown = Rect(root, "imgCountdown", {0, 200}, {500, 300});
  ui->imgCountdown = AddImage(countdown);
  countdown->SetActive(false);
  eng::GameObject* noti = Rect(root, "bgNoti", {0, 0}, {900, 300});
  AddImage(noti, "UI/Gameplay/bg_noti");
  ui->bgNoti = noti;
  return ui;
}

}  // namespace Scenes
