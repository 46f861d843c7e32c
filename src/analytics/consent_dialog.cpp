/*
 * Asks for consent with the game clock stopped and keeps the answer in the preferences. Setup
 * hands back one reused, hidden instance; enabling it stops the clock and tells the listener. Both
 * answer buttons lead to Answer, which saves, restarts the clock, hides the dialog and reports.
 */
#include "analytics/consent_dialog.h"

#include <filesystem>

#include "framework/dialog_manager.h"
#include "framework/run_state.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/engine/resources.h"
#include "platform/engine/time.h"
#include "platform/link_opener.h"

namespace Kestrune {

namespace {
struct ConsentState : eng::RuntimeService {
  eng::Handle<eng::GameObject> instance;
  // Not owned: the listener must stay alive while it is set here, or be cleared with
  // SetListener(nullptr).
  ConsentDialog::Listener* listener = nullptr;
};
ConsentState& Consent() { return detail::RunState<ConsentState>(); }
}  // namespace

void ConsentDialog::SetListener(Listener* listener) { Consent().listener = listener; }

ConsentDialog* ConsentDialog::Setup() {
  auto& slot = Consent().instance;
  // An empty slot means not yet built, or destroyed since; either way a new copy is made.
  if (!slot) {
    auto prefab = eng::Resources::Load<eng::Prefab>(DialogResourcePaths::CONSENT_DIALOG);
    if (!prefab) {
      eng::Debug::LogError(std::string("Missing dialog resource: ") +
                           DialogResourcePaths::CONSENT_DIALOG);
      return nullptr;
    }
    slot = eng::Instantiate(*prefab);
  }
  if (!slot) return nullptr;
  slot->SetActive(false);
  return slot->GetComponent<ConsentDialog>();
}

// Gives 1 for yes, 0 for no and -1 while no answer is stored.
int ConsentDialog::AcceptConsent() { return eng::PlayerPrefs::GetInt(kAcceptConsent, -1); }

void ConsentDialog::Start() {
  eng::Handle<ConsentDialog> self(this);
  if (buttonYes)
    buttonYes->onClick.AddListener([self] {
      if (self) self->Answer(1);
    });
  if (buttonNo)
    buttonNo->onClick.AddListener([self] {
      if (self) self->Answer(0);
    });
  if (buttonPrivacyPolicy)
    buttonPrivacyPolicy->onClick.AddListener([self] {
      if (self) self->OnPrivacyPolicyClick();
    });
}

void ConsentDialog::OnEnable() {
  BaseDialog::OnEnable();
  if (auto* l = Consent().listener) l->OnConsentDialogShown(true);
  // Answer sets the scale back to 1; OnDisable leaves it alone.
  eng::Time::setTimeScale(0);
}

void ConsentDialog::OnDisable() {
  BaseDialog::OnDisable();
  if (auto* l = Consent().listener) l->OnConsentDialogShown(false);
}

void ConsentDialog::Answer(int value) {
  eng::PlayerPrefs::SetInt(kAcceptConsent, value);
  eng::PlayerPrefs::SetInt(kCanShowConsent, 1);
  eng::PlayerPrefs::Save();
  eng::Time::setTimeScale(1);
  Hide();
  // Told last, so a listener that calls AcceptConsent here already reads the new answer.
  if (auto* l = Consent().listener) l->OnConsentAnswered();
}

void ConsentDialog::OnPrivacyPolicyClick() {
  auto* manager = DialogManager::Instance();
  if (manager && !manager->policyLink.empty()) links::OpenURL(PolicyAddress(manager->policyLink));
}

std::string ConsentDialog::PolicyAddress(const std::string& link) {
  // A link without a scheme names a page that ships among the packaged assets.
  if (link.find("://") != std::string::npos) return link;
  return "file://" + std::filesystem::absolute(eng::Resources::Root() + "/" + link).string();
}

}  // namespace Kestrune
