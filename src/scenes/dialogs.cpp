/*
 * Builds the settings and consent dialogs in code and registers each builder under its resource
 * path. Both start from a root with its own canvas and a dark backdrop, then add a panel, captions
 * and buttons, and hand the widgets to the dialog component through its fields. The privacy
 * choices button is the one control that gets its listener here; the toggles and the consent
 * buttons are only passed on.
 */
#include "scenes/dialogs.h"

#include "analytics/consent_dialog.h"
#include "framework/back_obj.h"
#include "framework/dialog_manager.h"
#include "framework/settings_dialog.h"
#include "scenes/panels/panel_util.h"

namespace Scenes {

namespace {

using namespace panel;

// Above the menus and the fade; each dialog shown moves one above the one before it.
constexpr int kDialogOrder = 300;
// The channels are bytes scaled to 0..1: red 0x23 is 35, and 35 / 255 is about 0.14.
const eng::Color kInk{0x23 / 255.0f, 0x1a / 255.0f, 0x36 / 255.0f, 1};

// Returns the root, not the backdrop, so callers place the panel beside the dim image and not
// under it.
eng::GameObject* DialogRoot(eng::GameObject* parent, const char* name) {
  eng::GameObject* root = eng::GameObject::Create(name, parent);
  root->AddComponent<eng::Canvas>()->sortingOrder = kDialogOrder;
  AddImage(Fill(root, "imgDim"))->color = {0, 0, 0, 0.65f};
  return root;
}

// Picture and Button share one object; the caption is a child 40 units narrower and 20 shorter,
// raised by 4. The 560 by 110 privacy button thus gets a caption box of 520 by 90.
eng::Button* TextButton(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size,
                        const char* sprite, const char* caption, int fontSize = 44) {
  eng::GameObject* go = Rect(parent, name, pos, size);
  AddImage(go, sprite);
  AddText(Rect(go, "txtLabel", {0, 4}, {size.x - 40, size.y - 20}), caption, fontSize);
  return go->AddComponent<eng::Button>();
}

// One switch row: icon, caption and a toggle whose on and off pictures the dialog shows.
eng::Toggle* SwitchRow(eng::GameObject* panel, const char* name, float y, const char* icon,
                       const char* caption, eng::Handle<eng::GameObject>& offGraphic,
                       eng::Handle<eng::GameObject>& onGraphic) {
  eng::GameObject* row = Rect(panel, name, {0, y}, {760, 160});
  AddImage(Rect(row, "imgIcon", {-300, 0}, {130, 130}), icon);
  AddText(Rect(row, "txtLabel", {-60, 0}, {320, 90}), caption, 50)->color = kInk;
  eng::GameObject* toggleGo = Rect(row, "toggle", {250, 0}, {220, 110});
  // A clear image serves as the press area. The two pictures over it are not raycast targets, so
  // presses reach the object that holds the Toggle.
  AddImage(toggleGo)->color = eng::Color::Clear();
  eng::GameObject* off = Fill(toggleGo, "imgOff");
  AddImage(off, "UI/Dialog/toggle_off")->raycastTarget = false;
  eng::GameObject* on = Fill(toggleGo, "imgOn");
  AddImage(on, "UI/Dialog/toggle_on")->raycastTarget = false;
  // The handles are references to the dialog's own fields. Both pictures are still active at this
  // point; the dialog picks the one to show.
  offGraphic = off;
  onGraphic = on;
  return toggleGo->AddComponent<eng::Toggle>();
}

eng::GameObject* BuildSettingDialog(eng::GameObject* parent) {
  eng::GameObject* root = DialogRoot(parent, "SettingDialog");
  eng::GameObject* panel = Rect(root, "imgPanel", {0, 0}, {860, 720});
  AddImage(panel, "UI/Common/panel_medium");
  // Inside the panel's header band (its picture's top 156 of 1000 pixels).
  AddText(Rect(panel, "txtTitle", {0, 300}, {700, 90}), "SETTINGS", 64);
  auto* dialog = root->AddComponent<Kestrune::SettingsDialog>();
  dialog->mainPanel = panel;
  // Rows are 160 tall, so this one spans y 150 to -10 and the next -40 to -200, which leaves a gap
  // of 30 between them.
  dialog->soundToggle = SwitchRow(panel, "rowSound", 70, "UI/Common/icon_sound_on", "Sound",
                                  dialog->soundToggleOffGraphic, dialog->soundToggleOnGraphic);
  dialog->vibrationToggle =
      SwitchRow(panel, "rowVibration", -120, "UI/Common/icon_vibrate_on", "Vibration",
                dialog->vibrationToggleOffGraphic, dialog->vibrationToggleOnGraphic);
  // The consent answer can be changed here at any time.
  TextButton(panel, "btnPrivacy", {0, -280}, {560, 110}, "UI/Common/btn_blue", "PRIVACY CHOICES",
             40)
      ->onClick.AddListener([] {
        // The manager is looked up at the press, so the listener holds no pointer that could go
        // stale. Without a manager the press does nothing.
        if (auto* dialogs = Kestrune::DialogManager::Instance()) dialogs->OpenConsentFlow();
      });
  eng::GameObject* close = Rect(panel, "btnClose", {370, 300}, {120, 120});
  AddImage(close, "UI/Common/btn_close");
  // The close button and the back key close it like any popup.
  auto* back = root->AddComponent<Kestrune::BackObj>();
  back->closeBtn = close->AddComponent<eng::Button>();
  return root;
}

// Unlike the settings dialog, this one gets no close button and no BackObj.
eng::GameObject* BuildConsentDialog(eng::GameObject* parent) {
  eng::GameObject* root = DialogRoot(parent, "ConsentDialog");
  eng::GameObject* panel = Rect(root, "imgPanel", {0, 0}, {900, 1000});
  AddImage(panel, "UI/Common/panel_medium");
  AddText(Rect(panel, "txtTitle", {0, 400}, {760, 110}), "YOUR PRIVACY", 66);
  const char* lines[] = {"Adverts keep Tugbeat free.", "May our advert partners use data",
                         "from this device to pick adverts", "that suit you? You can change",
                         "it in Options, SOUND & PRIVACY."};
  // The five lines land at y 250, 188, 126, 64 and 2. The last box ends at -33, just above the top
  // of the yes button at -55; a sixth line would run into it.
  float y = 250;
  for (const char* line : lines) {
    AddText(Rect(panel, "txtBody", {0, y}, {820, 70}), line, 40)->color = kInk;
    y -= 62;
  }
  auto* dialog = root->AddComponent<Kestrune::ConsentDialog>();
  dialog->mainPanel = panel;
  dialog->buttonYes =
      TextButton(panel, "btnYes", {0, -120}, {620, 130}, "UI/Common/btn_green", "YES, THAT'S FINE");
  dialog->buttonNo =
      TextButton(panel, "btnNo", {0, -270}, {620, 130}, "UI/Common/btn_red", "NO, THANKS");
  eng::GameObject* privacy = Rect(panel, "btnPrivacyPolicy", {0, -400}, {520, 80});
  // The clear image gives the text-only link a press area of 520 by 80.
  AddImage(privacy)->color = eng::Color::Clear();
  AddText(Fill(privacy, "txtLabel"), "Read the privacy policy", 38)->color = {0.25f, 0.45f, 0.95f,
                                                                              1};
  dialog->buttonPrivacyPolicy = privacy->AddComponent<eng::Button>();
  return root;
}

}  // namespace

void RegisterDialogPrefabs() {
  // Only the builder functions are handed over; no dialog object is made by registering.
  eng::Resources::RegisterPrefab(Kestrune::DialogResourcePaths::SETTING_DIALOG, BuildSettingDialog);
  eng::Resources::RegisterPrefab(Kestrune::DialogResourcePaths::CONSENT_DIALOG, BuildConsentDialog);
}

}  // namespace Scenes
