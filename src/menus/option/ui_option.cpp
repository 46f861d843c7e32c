#include "menus/option/ui_option.h"

#include "menus/result/screen_calls.h"
#include "platform/engine/ui.h"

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
  const bool up = save && save->OptionUpsroll;
  if (up && toggleUpscroll) toggleUpscroll->setIsOn(true);
  if (!up && toggleDownscroll) toggleDownscroll->setIsOn(true);
  RefreshFrames();
}

void UIOption::RefreshFrames() {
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
