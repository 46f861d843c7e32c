/*
 * Passes the consent dialog's shown and answered events on to the advert managers, looking each
 * manager up per event so that an absent one is skipped.
 */
#include "ads/consent_link.h"

#include "ads/advertisements.h"
#include "ads/app_open_ad_manager.h"
#include "analytics/consent_dialog.h"
#include "framework/dialog_manager.h"
#include "framework/run_state.h"

namespace Kestrune::Ads {

namespace {
class AdsConsentListener : public ConsentDialog::Listener {
 public:
  void OnConsentDialogShown(bool shown) override {
    if (auto* aoa = AppOpenAdManager::Instance()) aoa->ResumeFromAds = shown;
  }
  void OnConsentAnswered() override {
    if (auto* ads = Advertisements::Instance()) ads->ContinueConsentFlow();
  }
};

struct ConsentLinkState : eng::RuntimeService {
  AdsConsentListener listener;
};
}  // namespace

void InstallConsentLink() {
  // The dialog receives a raw pointer, so the listener lives in the run state instead of on this
  // function's stack.
  ConsentDialog::SetListener(&detail::RunState<ConsentLinkState>().listener);
  DialogManager::consentDialogSetup() = [] {
    return static_cast<BaseDialog*>(ConsentDialog::Setup());
  };
}

}  // namespace Kestrune::Ads
