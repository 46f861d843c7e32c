#pragma once
// The platform's external-address opener (store page, privacy policy). The desktop stand-in
// hands the address to the system's opener; headless runs only record it
// (sdk/link_opener_standin.h).
#include <string_view>

namespace links {

/// Opens `url` outside the game. Only http and https addresses go out, the store's own scheme
/// once AllowStoreLink has named it, and file:// pages inside the packaged assets. False when the
/// address was refused (another scheme, or it could be taken for an option of the opener) or the
/// opener could not be started.
bool OpenURL(std::string_view url);

/// Lets the scheme of the build's store link through for this run, when it is a store's
/// ("market", "itms-apps"); any other scheme stays refused.
void AllowStoreLink(std::string_view storeLink);

}  // namespace links
