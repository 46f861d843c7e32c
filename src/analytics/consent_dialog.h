#pragma once
// Asks once whether the player agrees to personalised adverts. The game clock stands still
// while it is up; the answer is kept in "ACCEPT_CONSENT" (1 yes, 0 no, -1 or missing: never
// asked) and "CAN_SHOW_CONSENT" (1 once answered). The advertising layer hears it through a
// listener it installs.
#include "framework/base_dialog.h"

namespace Kestrune {

class ConsentDialog : public BaseDialog {
 public:
  static constexpr const char* kAcceptConsent = "ACCEPT_CONSENT";
  static constexpr const char* kCanShowConsent = "CAN_SHOW_CONSENT";

  /// What the advertising layer does around the dialog.
  class Listener {
   public:
    virtual ~Listener() = default;
    /// Up (true) or gone (false): no app-open advert meanwhile.
    virtual void OnConsentDialogShown(bool shown) = 0;
    /// Answered: the advert SDK may start with the stored answer.
    virtual void OnConsentAnswered() = 0;
  };
  /// Per run; null for none.
  static void SetListener(Listener* listener);

  eng::Handle<eng::Button> buttonYes, buttonNo, buttonPrivacyPolicy;

  /// The one dialog, made hidden from "UI/ConsentDialog" on first use; null (with an error)
  /// when the resource is missing. Show it with Show().
  static ConsentDialog* Setup();
  /// The stored answer (-1 never answered).
  static int AcceptConsent();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Answer(int value);
  void OnPrivacyPolicyClick();
  /// The address the policy link opens: as it is with a scheme, else the packaged page.
  static std::string PolicyAddress(const std::string& link);
};

}  // namespace Kestrune
