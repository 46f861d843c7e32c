#include "framework/dialog_manager.h"
#include "scenes/panels/result_panels.h"

namespace Scenes {

namespace {

const eng::Color kInk{0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};  // text on the light panel

// One choice: a clear hit area carrying the toggle, its frame picture, icon and caption.
eng::Toggle* Choice(eng::GameObject* parent, const std::string& name, const std::string& frameName,
                    float x, const std::string& icon, const std::string& caption,
                    eng::ToggleGroup* group, eng::Handle<eng::Image>& frame) {
  using namespace panel;
  eng::GameObject* go = Rect(parent, name, {x, 0}, {400, 420});
  AddImage(go)->color = eng::Color::Clear();
  frame = AddImage(Fill(go, frameName), "UI/Options/frame_off");
  AddImage(Rect(go, "imgIcon", {0, 40}, {220, 220}), icon);
  AddText(Rect(go, "txtLabel", {0, -150}, {360, 80}), caption, 36)->color = kInk;
  auto* toggle = go->AddComponent<eng::Toggle>();
  toggle->group = group;
  return toggle;
}

}  // namespace

Core::UIOption* BuildUIOptionPanel(eng::GameObject* canvas) {
  using namespace panel;
  eng::GameObject* root = Fill(canvas, "UIOption");
  AddImage(root)->color = {0, 0, 0, 0.6f};
  auto* ui = root->AddComponent<Core::UIOption>();
  AddImage(Rect(root, "imgPanel", {0, 0}, {900, 1000}), "UI/Common/panel_medium");
  AddText(Rect(root, "txtTitle", {0, 420}, {700, 120}), "OPTIONS", 72);
  AddText(Rect(root, "txtScroll", {0, 260}, {800, 80}), "Note scroll direction", 48)->color = kInk;

  eng::GameObject* choices = Rect(root, "goScroll", {0, -90}, {860, 440});
  auto* group = choices->AddComponent<eng::ToggleGroup>();
  ui->toggleUpscroll = Choice(choices, "toggleUpscroll", "imgFrameUpScroll", -210,
                              "UI/Options/icon_upscroll", "UPSCROLL", group, ui->imgFrameUpScroll);
  ui->toggleDownscroll =
      Choice(choices, "toggleDownscroll", "imgFrameDownScroll", 210, "UI/Options/icon_downscroll",
             "DOWNSCROLL", group, ui->imgFrameDownScroll);
  ui->toggleDownscroll->SetIsOnWithoutNotify(true);
  ui->spriteOn = LoadSprite("UI/Options/frame_on");
  ui->spriteOff = LoadSprite("UI/Options/frame_off");

  // Sound and vibration live in the framework's settings dialog.
  eng::GameObject* sound = Rect(root, "btnSound", {0, -400}, {560, 120});
  AddImage(sound, "UI/Common/btn_purple");
  AddText(Rect(sound, "txtLabel", {0, 4}, {500, 90}), "SOUND & VIBRATION", 44);
  sound->AddComponent<eng::Button>()->onClick.AddListener([] {
    if (auto* dialogs = Kestrune::DialogManager::Instance()) dialogs->OpenSettingsGame();
  });

  result_panel::ButtonOn<Core::BaseUI>(root, "btnClose", {390, 440}, {120, 120},
                                       "UI/Common/btn_close", ui, &Core::BaseUI::OnCloseClick);
  return ui;
}

}  // namespace Scenes
