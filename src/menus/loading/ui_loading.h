#pragma once
// Loading screen: a bar filling over `timerLoading` on every showing, progress reports from
// the loaders, and a "Loading." caption cycling one to three dots once a second.
#include "content/bundles/download_progress.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"
#include "ui_manager/base_ui.h"

namespace Core {

class UILoading : public BaseUI, public DownloadProgress {
 public:
  static constexpr const char* kCaption = "Loading.";

  eng::Handle<eng::Slider> loadingSlider;
  eng::Handle<eng::Image> imgLoading;
  eng::Handle<eng::Text> txtLoading;
  eng::Handle<eng::GameObject> goBtnBack;
  float timerLoading = 1;
  float valueSlider = 0;
  float percent = 0;
  bool isShowNoInternet = false;

  void OnSetUp(UIParam* param) override;
  /// Progress of a loader, 0..1: the bar moves there over 0.2 s.
  void ShowTextDownload(float percent) override;
  /// Shows the back button: a download has stalled and the player may give up on it.
  void OfferBack() override;
  /// Back button: cancels the load and returns to song selection.
  void OnCloseClick() override;

  float FillAmount() const { return imgLoading ? imgLoading->fillAmount : 0; }
  std::string Caption() const { return txtLoading ? txtLoading->text : std::string(); }

 private:
  eng::Routine CaptionRoutine();
  eng::RoutineId caption_;
};

}  // namespace Core
