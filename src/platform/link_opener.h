#pragma once
// The platform's external-address opener (store page, privacy policy). The desktop stand-in
// hands the address to the system's opener; headless runs only record it
// (sdk/link_opener_standin.h).
#include <string_view>

namespace links {

/// Opens `url` outside the game. False when the address was refused (empty, or it could be
/// taken for an option of the opener) or the opener could not be started.
bool OpenURL(std::string_view url);

}  // namespace links
