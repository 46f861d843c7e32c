#pragma once
// The options popup: the scroll direction of the notes during play (kept in the save record),
// the timing offset with its calibration, and the lanes' keys (kept in the preferences).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "ui_manager/base_ui.h"

namespace eng {
class Button;
class Image;
class Text;
class Sprite;
class Toggle;
}  // namespace eng

namespace Core {

class UIOption : public BaseUI {
 public:
  // One exclusive group: exactly one of the two is on.
  eng::Handle<eng::Toggle> toggleUpscroll, toggleDownscroll;
  eng::Handle<eng::Image> imgFrameUpScroll, imgFrameDownScroll;
  std::shared_ptr<const eng::Sprite> spriteOn, spriteOff;  // chosen / other frame
  eng::Handle<eng::Text> txtOffset;                        // "Offset +10 ms"
  std::vector<eng::Handle<eng::Text>> lsTxtLaneKeys;       // per lane: its first key
  eng::Handle<eng::Text> txtKeysMessage;                   // what rebinding did
  static constexpr int kOffsetStepMs = 5;

  UIOption() { uiIndex = UIIndex::UIOption; }
  /// Every change of the up toggle is written to `OptionUpsroll` at once.
  void OnInit() override;
  /// Switches on the stored direction.
  void OnSetUp(UIParam* param) override;
  /// The default close, a second click, and an interstitial once `isFirstOpen` is set.
  void OnCloseClick() override;
  void Update() override;
  void LateUpdate() override;
  bool HoldsBackKey() const override { return holdingBack_; }
  /// "S ↓ F": the lane's keyboard keys.
  static std::string KeysLabel(int lane);

  void OnOffsetMinusClick();
  void OnOffsetPlusClick();
  void OnCalibrateClick();
  /// The next key pressed becomes the lane's first key (unless another lane has it).
  void OnLaneKeyClick(int lane);
  void OnResetKeysClick();
  void RefreshOffset();
  void RefreshKeys();
  /// The lane waiting for a key, or -1.
  int WaitingLane() const { return waitingLane_; }

 private:
  void RefreshFrames();
  void ChangeOffset(int deltaMs);
  int waitingLane_ = -1;
  bool holdingBack_ = false;  // Escape ended a key wait: its release is not a back press
};

}  // namespace Core
