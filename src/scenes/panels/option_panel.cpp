/*
 * Builds the options screen from top to bottom: the scroll direction choices, a button to the
 * settings dialog, the timing offset and the lane keys. Two local helpers make the toggles and the
 * small buttons, and the builder stores what they return in the screen component's fields where
 * the screen needs it. Presses reach that component through handles tested first, except the sound
 * button, which goes to the dialog manager. The offset and key captions are placeholders at this
 * stage.
 */
#include <functional>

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
  // The picture is invisible but gives the toggle a 400 by 420 area to press; the frame, icon and
  // caption are children on top of it.
  AddImage(go)->color = eng::Color::Clear();
  // The frame parameter refers to a field of the screen, so this assignment hands the picture over
  // while the toggle is the return value. Both choices begin with the off picture, including the
  // one selected later.
  frame = AddImage(Fill(go, frameName), "UI/Options/frame_off");
  AddImage(Rect(go, "imgIcon", {0, 40}, {220, 220}), icon);
  AddText(Rect(go, "txtLabel", {0, -150}, {360, 80}), caption, 36)->color = kInk;
  auto* toggle = go->AddComponent<eng::Toggle>();
  toggle->group = group;
  return toggle;
}

// A small captioned button calling `click` while the screen lives; its caption is returned.
eng::Text* SmallButton(eng::GameObject* parent, const std::string& name, eng::Vec2 pos,
                       eng::Vec2 size, const std::string& caption, Core::UIOption* ui,
                       const std::function<void(Core::UIOption&)>& click, int fontSize = 44) {
  using namespace panel;
  eng::GameObject* go = Rect(parent, name, pos, size);
  AddImage(go, "UI/Common/btn_blue");
  eng::Text* text = AddText(Fill(go, "Text"), caption, fontSize);
  auto* button = go->AddComponent<eng::Button>();
  eng::Handle<Core::UIOption> self(ui);
  // The click function is captured by value: the parameter can refer to a temporary built from the
  // caller's lambda, which is gone before the first press, so a reference would dangle.
  button->onClick.AddListener([self, click] {
    if (self) click(*self);
  });
  return text;
}

}  // namespace

Core::UIOption* BuildUIOptionPanel(eng::GameObject* canvas) {
  using namespace panel;
  eng::GameObject* root = DimmedRoot(canvas, "UIOption", 0.6f);
  auto* ui = root->AddComponent<Core::UIOption>();
  // The panel is centred and 1640 tall, so its edges lie at 820 and -820. The lowest block,
  // goKeys, reaches -560 - 250 = -810, which leaves 10 units to spare.
  TitledPanel(root, "UI/Common/panel_medium", {960, 1640}, "OPTIONS", 710, {700, 120});
  // Under the panel's header band (its picture's top 156 of 1000 pixels), over the choices.
  AddText(Rect(root, "txtScroll", {0, 522}, {800, 56}), "Note scroll direction", 42)->color = kInk;

  eng::GameObject* choices = Rect(root, "goScroll", {0, 300}, {860, 440});
  // The scale makes the 420 tall choices 378 tall, spanning 111 to 489. That fits between the
  // sound button's top at 95 and the caption's bottom at 494; at full size they would overlap
  // both.
  choices->transform().localScale = {0.9f, 0.9f, 1};
  auto* group = choices->AddComponent<eng::ToggleGroup>();
  ui->toggleUpscroll = Choice(choices, "toggleUpscroll", "imgFrameUpScroll", -210,
                              "UI/Options/icon_upscroll", "UPSCROLL", group, ui->imgFrameUpScroll);
  ui->toggleDownscroll =
      Choice(choices, "toggleDownscroll", "imgFrameDownScroll", 210, "UI/Options/icon_downscroll",
             "DOWNSCROLL", group, ui->imgFrameDownScroll);
  // Down-scroll is selected before the two sprites below are loaded, so a change handler run from
  // here would find them unset.
  ui->toggleDownscroll->SetIsOnWithoutNotify(true);
  ui->spriteOn = LoadSprite("UI/Options/frame_on");
  ui->spriteOff = LoadSprite("UI/Options/frame_off");

  // Sound and vibration live in the framework's settings dialog.
  eng::GameObject* sound = Rect(root, "btnSound", {0, 40}, {560, 110});
  AddImage(sound, "UI/Common/btn_purple");
  // The framework's settings dialog: sound, vibration and the privacy choices.
  AddText(Rect(sound, "txtLabel", {0, 4}, {500, 90}), "SOUND & PRIVACY", 40);
  // The manager is looked up on each press, so it need not exist while the panel is being built;
  // without one the press does nothing.
  sound->AddComponent<eng::Button>()->onClick.AddListener([] {
    if (auto* dialogs = Kestrune::DialogManager::Instance()) dialogs->OpenSettingsGame();
  });

  // Timing: the offset in steps, or measured by tapping along.
  eng::GameObject* timing = Rect(root, "goTiming", {0, -130}, {860, 260});
  AddText(Rect(timing, "txtCaption", {0, 95}, {800, 70}), "Timing", 48)->color = kInk;
  SmallButton(
      timing, "btnOffsetMinus", {-320, 10}, {120, 100}, "-", ui,
      [](Core::UIOption& o) { o.OnOffsetMinusClick(); }, 64);
  // The text covers -230 to 230 and the step buttons begin at -260 and 260, leaving a gap of 30
  // units on each side.
  ui->txtOffset = AddText(Rect(timing, "txtOffset", {0, 10}, {460, 90}), "Offset +0 ms", 48);
  ui->txtOffset->color = kInk;
  SmallButton(
      timing, "btnOffsetPlus", {320, 10}, {120, 100}, "+", ui,
      [](Core::UIOption& o) { o.OnOffsetPlusClick(); }, 64);
  SmallButton(timing, "btnCalibrate", {0, -100}, {420, 100}, "CALIBRATE", ui,
              [](Core::UIOption& o) { o.OnCalibrateClick(); });

  // Keys: each lane's first key; tap one, then press the new key.
  eng::GameObject* keys = Rect(root, "goKeys", {0, -560}, {860, 500});
  AddText(Rect(keys, "txtCaption", {0, 200}, {800, 70}), "Lane keys", 48)->color = kInk;
  const char* lanes[] = {"LEFT", "DOWN", "UP", "RIGHT"};
  for (int lane = 0; lane < 4; ++lane) {
    // Gives lane centres -315, -105, 105 and 315, symmetric about the middle. The key buttons are
    // 190 wide, so neighbours stay 20 units apart.
    const float x = -315 + 210.0f * static_cast<float>(lane);
    AddText(Rect(keys, std::string("txtLane") + lanes[lane], {x, 125}, {200, 56}), lanes[lane], 32)
        ->color = kInk;
    // Captions are appended in lane order, so an index in this list equals the lane number passed
    // to OnLaneKeyClick. The lambda copies the lane because the loop variable changes and then
    // ends.
    ui->lsTxtLaneKeys.emplace_back(
        SmallButton(keys, "btnLaneKey" + std::to_string(lane), {x, 45}, {190, 100}, "?", ui,
                    [lane](Core::UIOption& o) { o.OnLaneKeyClick(lane); }));
  }
  ui->txtKeysMessage = AddText(Rect(keys, "txtKeysMessage", {0, -50}, {840, 64}), "", 36);
  ui->txtKeysMessage->color = kInk;
  SmallButton(keys, "btnResetKeys", {0, -160}, {420, 100}, "DEFAULT KEYS", ui,
              [](Core::UIOption& o) { o.OnResetKeysClick(); });

  // BaseUI is named explicitly because the screen pointer and the handler would otherwise give two
  // different types for the template parameter.
  result_panel::ButtonOn<Core::BaseUI>(root, "btnClose", {420, 730}, {120, 120},
                                       "UI/Common/btn_close", ui, &Core::BaseUI::OnCloseClick);
  return ui;
}

}  // namespace Scenes
