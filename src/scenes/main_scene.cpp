/*
 * Builds the objects of the Main scene: camera, back-key handler, managers, the world with its
 * stage and arrow lanes, and the screen panels. BuildWorld and BuildScreens fill one BattleScene
 * value with references to what they make, and BuildMainScene then moves it into the game manager,
 * so wiring has to come last. Registering the scene only stores the builder. Lane numbers are kept
 * in canvas units and scaled by kWorldPerCanvas wherever a world object needs them.
 */
#include "scenes/main_scene.h"

#include <string>

#include "ads/consent_link.h"
#include "ads/notices.h"
#include "content/bundles/asset_bundle_manager.h"
#include "framework/build_settings.h"
#include "gameplay/arrows/combo_correct.h"
#include "gameplay/arrows/target_arrow.h"
#include "gameplay/session/game_manager.h"
#include "menus/back_key/game_base_scene.h"
#include "platform/engine/animator.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "scenes/arrow_prefabs.h"
#include "scenes/dialogs.h"
#include "scenes/lane_target_switch.h"
#include "scenes/level_custom_prefabs.h"
#include "scenes/main_layout.h"
#include "scenes/main_panels.h"
#include "scenes/panels/meta_panels.h"
#include "scenes/panels/panel_util.h"
#include "scenes/panels/panels.h"
#include "scenes/panels/select_week_panel.h"
#include "scenes/pin_world_position.h"
#include "ui_manager/ui_manager.h"

namespace Scenes {

namespace {

using L = LaneLayout;

eng::GameObject* Child(const std::string& name, eng::GameObject* parent, eng::Vec3 pos = {}) {
  eng::GameObject* go = eng::GameObject::Create(name, parent);
  go->transform().localPosition = pos;
  return go;
}

// Sets neither sprite nor animation. It returns the binding, not the object, because that is what
// BattleScene stores for its default characters.
Core::CharacterDataBinding* Character(const std::string& name, eng::GameObject* parent,
                                      eng::Vec3 pos, bool isBoy) {
  eng::GameObject* go = Child(name, parent, pos);
  go->AddComponent<eng::SpriteRenderer>()->sortingLayerName = "Character";
  go->AddComponent<eng::Animator>();
  auto* binding = go->AddComponent<Core::CharacterDataBinding>();
  binding->isBoy = isBoy;
  return binding;
}

eng::GameObject* EnemyTarget(const std::string& name, eng::GameObject* parent, eng::Vec3 pos) {
  eng::GameObject* go = Child(name, parent, pos);
  go->layer = L::kTargetLayer;
  auto* box = go->AddComponent<eng::BoxCollider2D>();
  box->size = {L::kTargetBoxW * L::kWorldPerCanvas, kTargetBoxHeight * L::kWorldPerCanvas};
  return go;
}

void BuildWorld(Core::BattleScene* scene) {
  eng::GameObject* content = eng::GameObject::Create("GameplayContent");
  scene->goGameplayContent = content;

  // At z 1 this is farther from the camera, which sits at z -10, than SubBG, which shares its
  // sorting layer.
  eng::GameObject* bg = Child("BG", content, {0, 0, 1});
  auto* bgSprite = bg->AddComponent<eng::SpriteRenderer>();
  bgSprite->sortingLayerName = "Background";
  scene->bg = bgSprite;
  eng::GameObject* subBg = Child("SubBG", content);
  subBg->AddComponent<eng::SpriteRenderer>()->sortingLayerName = "Background";
  subBg->SetActive(false);
  scene->goSubBG = subBg;

  // Positions below are relative to this group: the girl's local y of 1 is -2 within the content,
  // the boy's 0 is -3.
  eng::GameObject* stage = Child("Characters", content, {0, -3.0f, 0});
  scene->girlDefault = Character("Girl", stage, {0, 1.0f, 0}, false);
  scene->bossDefault = Character("Boss", stage, scene->DefaultPosEnemy, false);
  scene->boyDefault = Character("Boy", stage, {2, 0, 0}, true);

  // Player arrow parents at the origin: spawn points are handed over in world units.
  eng::GameObject* arrows = Child("Arrows", content);
  arrows->AddComponent<PinWorldPosition>();
  eng::GameObject* player = Child("PlayerArrows", arrows);
  // The opponent's arrows and targets need the same offset; moving only one group would pull the
  // arrows off their targets.
  eng::GameObject* enemy = Child("EnemyArrows", arrows, {kEnemyOffsetX, 0, 0});
  eng::GameObject* enemyTargets = Child("EnemyTargets", arrows, {kEnemyOffsetX, 0, 0});
  auto* switcher = enemyTargets->AddComponent<LaneTargetSwitch>();
  // Each pass adds one entry to every list, in lane order, so an index in any of them is the lane
  // number.
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    const float x = L::kLaneX[i] * L::kWorldPerCanvas;
    scene->lsContainSpawnArrows.push_back(&Child("Lane" + n, player)->transform());
    scene->lsContainSpawnEnemyArrows.push_back(&Child("Lane" + n, enemy)->transform());
    switcher->topTargets.push_back(
        EnemyTarget("Top" + n, enemyTargets, {x, L::kTargetTopY * L::kWorldPerCanvas, 0}));
    switcher->bottomTargets.push_back(
        EnemyTarget("Bot" + n, enemyTargets, {x, L::kTargetBotY * L::kWorldPerCanvas, 0}));
    scene->lsArrowTemplates.push_back(MakeArrowPrefab(i));
  }

  // The template stays in the scene data, and one copy is made at once and kept hidden.
  scene->comboPrefab = MakeComboPrefab();
  eng::GameObject* combo = eng::Instantiate(*scene->comboPrefab, content);
  // Centred above the hit texts, so the two never overlap.
  combo->transform().localPosition = {0, 2.4f, 0};
  combo->SetActive(false);
  // The component is on the copy's root, where MakeComboPrefab puts it, so no search through
  // children is needed.
  scene->comboCorrect = combo->GetComponent<Core::ComboCorrect>();
}

// The judges sit on the targets the gameplay screen hands over; their boxes set the window.
void WireLaneTargets(Core::UIGameplay* ui) {
  for (int lane = 0; lane < 4; ++lane) {
    // The top and bottom judges of a lane carry the same index, so a hit names the same lane in
    // either scroll direction.
    for (auto* img : {ui->lsArrowTops[lane].get(), ui->lsImgBtns[lane].get()})
      img->gameObject().AddComponent<Core::TargetArrow>()->index = lane;
    // The gameplay panel made these boxes L::kTargetBoxH tall. This replaces that with
    // kTargetBoxHeight, the value the hit windows are matched to, so it must run after the panel
    // is built.
    for (auto* box : {ui->lsTargetTops[lane].get(), ui->lsTargetBots[lane].get()})
      box->size = {L::kTargetBoxW * L::kWorldPerCanvas, kTargetBoxHeight * L::kWorldPerCanvas};
  }
}

// All panels share one canvas and are listed in its UIManager. The gameplay panel is also handed
// to the scene data, because the game manager is wired to it directly.
void BuildScreens(Core::BattleScene* scene) {
  eng::GameObject* canvasGo = eng::GameObject::Create("Canvas");
  canvasGo->AddComponent<eng::Canvas>();
  auto* screens = canvasGo->AddComponent<Core::UIManager>();

  Core::UIGameplay* gameplay = BuildUIGameplayPanel(canvasGo);
  WireLaneTargets(gameplay);
  scene->uiGameplay = gameplay;
  screens->lsUI.emplace_back(gameplay);
  screens->lsUI.emplace_back(BuildUILoadingPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUIWinPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUILosePanel(canvasGo));
  screens->lsUI.emplace_back(BuildUIPausePanel(canvasGo));
  using I = Core::UIIndex;
  // This call is given the manager itself, where the other builders return a panel for the caller
  // to add.
  AddSelectWeekPanels(canvasGo, screens);
  screens->lsUI.emplace_back(BuildUISkinPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUILuckyDrawPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUIRewardLoginPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUIRewardPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUIOptionPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUICalibrationPanel(canvasGo));
  screens->lsUI.emplace_back(BuildUIRatePanel(
      canvasGo, Kestrune::BuildSettings::Get(Kestrune::BuildSettings::kStoreLink)));
  for (I index : {I::UIMain, I::UINoInternet})
    screens->lsUI.emplace_back(BuildShellPanel(canvasGo, index));

  eng::GameObject* fadeCanvas = eng::GameObject::Create("FadeCanvas");
  // Order 100 draws the fade over the screens, whose canvas keeps the default order, and under the
  // dialogs, which start at 300.
  fadeCanvas->AddComponent<eng::Canvas>()->sortingOrder = 100;
  eng::GameObject* fade = panel::Fill(fadeCanvas, "imgFade");
  auto* img = fade->AddComponent<eng::Image>();
  // Black with alpha 0: the fade is invisible until its alpha is raised.
  img->color = {0, 0, 0, 0};
  scene->imgFade = img;
}

}  // namespace

// The content-bundle manager with its three packaged bundle lists.
static void BuildAssetBundleManager() {
  auto* bundles =
      eng::GameObject::Create("AssetBundleManager")->AddComponent<Core::AssetBundleManager>();
  bundles->soundData = eng::Resources::Load<eng::TextAsset>("Bundles/soundData");
  bundles->animatorData = eng::Resources::Load<eng::TextAsset>("Bundles/animatorData");
  bundles->bgData = eng::Resources::Load<eng::TextAsset>("Bundles/bgData");
}

void BuildMainScene() {
  // The consent dialog can be opened from the settings whichever scene the run began in.
  Kestrune::Ads::InstallConsentLink();
  // What the player must know about their progress shows over whatever is on screen.
  Kestrune::InstallProgressNotice();
  // Layers are listed back to front. The names given to sprite renderers here and in the arrow
  // prefabs must match entries of this list.
  eng::SortingLayers::Set({"Background", "Default", "Character", "Lane", "Arrow", "Effect"});
  // These calls turn off arrow with arrow, arrow with layer 0 and target with target. Arrow with
  // target stays on, the pair a hit depends on.
  eng::Physics2D::IgnoreLayerCollision(kArrowLayer, kArrowLayer);
  eng::Physics2D::IgnoreLayerCollision(kArrowLayer, 0);
  eng::Physics2D::IgnoreLayerCollision(L::kTargetLayer, L::kTargetLayer);

  eng::GameObject* cameraGo = eng::GameObject::Create("Main Camera");
  cameraGo->tag = "MainCamera";
  cameraGo->transform().localPosition = {0, 0, -10};
  // A half height of 9.6 shows 19.2 world units, and on a 1080 x 1920 screen 10.8 across, which is
  // why kEnemyOffsetX moves things by exactly one screen.
  cameraGo->AddComponent<eng::Camera>()->orthographicSize = kOrthographicSize;

  // The back key closes the topmost dialog or popup, pauses and resumes a battle.
  eng::GameObject::Create("BaseScene")->AddComponent<Core::GameBaseScene>();

  eng::GameObject* gmGo = eng::GameObject::Create("GameManager");
  auto* gm = gmGo->AddComponent<Core::GameManager>();
  Core::BattleScene scene;
  scene.difficultSettingItems = {
      Core::DifficultSettingItem{Core::Difficult::Easy, 1.2f, 40},
      Core::DifficultSettingItem{Core::Difficult::Normal, 1.0f, 60},
      Core::DifficultSettingItem{Core::Difficult::Hard, 0.8f, 100},
  };
  BuildSoundManager(gmGo);
  BuildAssetBundleManager();
  // Both calls write into the local struct and neither reads what the other set, but Wire needs
  // the fields of both.
  BuildWorld(&scene);
  BuildScreens(&scene);
  // The struct is given away here, so nothing may read or set it afterwards.
  gm->Wire(std::move(scene));
}

void RegisterMainScene() {
  // These two run on every call, ahead of the check below, and rely on being idempotent
  // themselves; the scene is registered only the first time.
  RegisterLevelCustomPrefabs();
  RegisterDialogPrefabs();
  if (eng::SceneManager::HasScene("Main")) return;
  eng::SceneManager::RegisterScene("Main", [] { BuildMainScene(); });
}

}  // namespace Scenes
