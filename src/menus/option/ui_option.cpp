/*
 * Edits three settings, each applied as soon as it changes rather than on closing: the scroll
 * direction goes to the save record, the offset and the keys through PlaySettings. Rebinding spans
 * frames: a lane click sets `waitingLane_`, and Update then watches for the key that ends the
 * wait. Escape ends it too, and `holdingBack_` then keeps the back key from closing the popup
 * until LateUpdate sees the release has passed.
 */
#include "menus/option/ui_option.h"

#include <cstdio>

#include "gameplay/ui/play_settings.h"
#include "menus/result/screen_calls.h"
#include "platform/engine/input.h"
#include "platform/engine/ui.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void UIOption::OnInit() {
  if (!toggleUpscroll) return;
  eng::Handle<UIOption> self(this);
  // Choosing down switches the up toggle off through the group, which reports false here.
  toggleUpscroll->onValueChanged.AddListener([self](bool isOn) {
    if (!self) return;
    if (GameSave* save = screens::Save()) save->OptionUpsroll = isOn;
    self->RefreshFrames();
  });
}

void UIOption::OnSetUp(UIParam*) {
  GameSave* save = screens::Save();
  // Without a save record the popup shows downscroll.
  const bool up = save && save->OptionUpsroll;
  if (up && toggleUpscroll) toggleUpscroll->setIsOn(true);
  if (!up && toggleDownscroll) toggleDownscroll->setIsOn(true);
  // Called directly too, so the frames are right even if setting the toggles reported no change.
  RefreshFrames();
  // A key wait left over from an earlier showing is dropped.
  waitingLane_ = -1;
  if (txtKeysMessage) txtKeysMessage->text = "Tap a lane, then press its new key";
  RefreshOffset();
  RefreshKeys();
}

void UIOption::RefreshOffset() {
  if (!txtOffset) return;
  char buf[48];
  std::snprintf(buf, sizeof buf, "Offset %+d ms", PlaySettings::OffsetMs());
  txtOffset->text = buf;
}

std::string UIOption::KeysLabel(int lane) {
  // Every keyboard key of the lane, the arrows as arrows; the controller's are fixed.
  std::string label;
  for (eng::KeyCode key : PlaySettings::LaneKeys(lane)) {
    // Relies on the controller's codes standing at PadLeft and above in the enum, after the
    // keyboard's.
    if (key >= eng::KeyCode::PadLeft) continue;
    std::string name(eng::KeyName(key));
    if (key == eng::KeyCode::Left) name = "\u2190";
    if (key == eng::KeyCode::Up) name = "\u2191";
    if (key == eng::KeyCode::Right) name = "\u2192";
    if (key == eng::KeyCode::Down) name = "\u2193";
    label += (label.empty() ? "" : " ") + name;
  }
  return label;
}

void UIOption::RefreshKeys() {
  // The waiting lane shows "?" in place of its keys, so any change of `waitingLane_` needs a call
  // here to become visible.
  for (int lane = 0; lane < static_cast<int>(lsTxtLaneKeys.size()); ++lane)
    if (lsTxtLaneKeys[lane])
      lsTxtLaneKeys[lane]->text = lane == waitingLane_ ? "?" : KeysLabel(lane);
}

void UIOption::ChangeOffset(int deltaMs) {
  screens::Play(SoundIndex::Click);
  // A calibrated offset (say -83) steps onto the grid (-80, ... 0), so 0 can be had again.
  const int now = PlaySettings::OffsetMs();
  // The grid value at or below `now`. Integer division rounds towards zero, so negatives are
  // rounded up in size first: -83 gives (83 + 4) / 5 * 5 = 85, hence -85, while 12 gives 10.
  const int below = now >= 0 ? now / kOffsetStepMs * kOffsetStepMs
                             : -((-now + kOffsetStepMs - 1) / kOffsetStepMs * kOffsetStepMs);
  // Only the sign of `deltaMs` matters. From -83, plus gives -85 + 5 = -80 and minus gives -85;
  // from 10, already on the grid, minus takes a full step to 5.
  const int next =
      deltaMs > 0 ? below + kOffsetStepMs : (below == now ? below - kOffsetStepMs : below);
  PlaySettings::SetOffsetMs(next);
  RefreshOffset();
}

void UIOption::OnOffsetMinusClick() { ChangeOffset(-kOffsetStepMs); }
void UIOption::OnOffsetPlusClick() { ChangeOffset(kOffsetStepMs); }

void UIOption::OnCalibrateClick() {
  screens::Play(SoundIndex::Click);
  UIManager::Instance()->ShowUI(UIIndex::UICalibration);
}

void UIOption::OnLaneKeyClick(int lane) {
  screens::Play(SoundIndex::Click);
  waitingLane_ = lane;
  // The order fixes what the lane numbers mean: 0 is left, 1 down, 2 up, 3 right.
  static const char* kLaneNames[] = {"left", "down", "up", "right"};
  if (txtKeysMessage && lane >= 0 && lane < 4)
    txtKeysMessage->text = std::string("Press the new key for ") + kLaneNames[lane];
  RefreshKeys();
}

void UIOption::OnResetKeysClick() {
  screens::Play(SoundIndex::Click);
  PlaySettings::ResetKeys();
  // Resetting also ends a wait, or the next key pressed would change the defaults just restored.
  waitingLane_ = -1;
  if (txtKeysMessage) txtKeysMessage->text = "Default keys";
  RefreshKeys();
}

void UIOption::Update() {
  if (waitingLane_ < 0) return;
  // Escape (or the controller's Back) gives up the wait; its release must not also close the
  // popup, so the back key stays held off until then.
  if (eng::Input::GetKeyDown(eng::KeyCode::Escape)) {
    waitingLane_ = -1;
    if (txtKeysMessage) txtKeysMessage->text = "No change";
    holdingBack_ = true;
    RefreshKeys();
    return;
  }
  // Escape has returned above, so it cannot be bound. When several keys go down in one frame, the
  // one with the lowest code is taken.
  for (int k = 1; k < static_cast<int>(eng::KeyCode::Count); ++k) {
    const auto key = static_cast<eng::KeyCode>(k);
    if (!eng::Input::GetKeyDown(key)) continue;
    std::string why;
    if (PlaySettings::Bind(waitingLane_, key, &why)) {
      if (txtKeysMessage) txtKeysMessage->text = std::string(eng::KeyName(key)) + " set";
    } else if (txtKeysMessage) {
      txtKeysMessage->text = why;
    }
    // A refused key ends the wait as well: the message gives the reason and the lane must be
    // clicked again.
    waitingLane_ = -1;
    RefreshKeys();
    return;
  }
}

// Both tests are needed: on the frame of the release the key no longer counts as held, yet
// GetKeyUp still reports it.
void UIOption::LateUpdate() {
  // The scene reads the back key on its release, in Update: let go of it a frame later.
  if (holdingBack_ && !eng::Input::GetKey(eng::KeyCode::Escape) &&
      !eng::Input::GetKeyUp(eng::KeyCode::Escape))
    holdingBack_ = false;
}

void UIOption::RefreshFrames() {
  // With no up toggle in the scene, the down frame is drawn as the chosen one.
  const bool up = toggleUpscroll && toggleUpscroll->isOn();
  if (imgFrameUpScroll) imgFrameUpScroll->sprite = up ? spriteOn : spriteOff;
  if (imgFrameDownScroll) imgFrameDownScroll->sprite = up ? spriteOff : spriteOn;
}

void UIOption::OnCloseClick() {
  BaseUI::OnCloseClick();
  screens::Play(SoundIndex::Click);
  GameSave* save = screens::Save();
  if (save && save->isFirstOpen) screens::Interstitial(nullptr, "");
}

}  // namespace Core
