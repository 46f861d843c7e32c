#pragma once
// The hot-new-song popup: advertises one featured song that can be played once through a
// rewarded advert. Its play button appears once an advert is ready; with none within five
// seconds the popup goes away by itself.
#include "platform/engine/ui.h"
#include "platform/rx.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UISelectWeek;

class UiNotyNewSong : public BaseUI {
 public:
  static constexpr float kWaitForAdvertSeconds = 5;

  // Scene content: the featured song and the owning screen.
  int indexMod = 0, indexWeek = 0, indexSong = 0;
  int indexDifficult = 0;
  eng::Handle<UISelectWeek> parent;
  eng::Handle<eng::Image> imgLoading;  // shown while no advert is ready
  eng::Handle<eng::Button> btPlay;     // shown once one is
  bool isCanCheckAdsAvailable = true;  // waiting for an advert

  /// Shows the popup unless the remote switch is off or the featured song is already bought.
  void ShowUI(UIParam* param, const std::function<void()>& callback = {}) override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

  void OnAdsClick();
  /// Hides the popup by itself (the manager still lists it as shown).
  void Hide();

 private:
  eng::rx::Disposable waitTimer_;
};

}  // namespace Core
