#pragma once
#include "app/host.h"

namespace tugbeat::app {

/// True when this build has the desktop backend.
bool HaveDesktop();
/// Runs the started host in a window. Returns the exit code.
int RunDesktop(Host& host);

}  // namespace tugbeat::app
