#pragma once
// The client `http::Current()` falls back to when none is installed: each tree's backend
// defines it (libcurl on the desktop, the browser's fetch on the web).
#include "platform/http.h"

namespace http {
/// Made on first use and never destroyed: its threads may outlive the statics they report to
/// at process exit.
Client& DefaultClient();
}  // namespace http
