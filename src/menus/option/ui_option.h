#pragma once
// The options popup: the scroll direction of the notes during play, kept in the save record.
#include <memory>

#include "menus/ui_manager/base_ui.h"
#include "platform/engine/object.h"

namespace eng {
class Image;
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

  UIOption() { uiIndex = UIIndex::UIOption; }
  /// Every change of the up toggle is written to `OptionUpsroll` at once.
  void OnInit() override;
  /// Switches on the stored direction.
  void OnSetUp(UIParam* param) override;
  /// The default close, a second click, and an interstitial once `isFirstOpen` is set.
  void OnCloseClick() override;

 private:
  void RefreshFrames();
};

}  // namespace Core
