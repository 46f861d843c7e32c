#pragma once
// Ties the consent dialog to the advertising layer: no app-open advert while it is up, and
// its answer resumes the advert SDK's start.

namespace Kestrune::Ads {

/// Installs the link for the current run (idempotent).
void InstallConsentLink();

}  // namespace Kestrune::Ads
