#pragma once
#include <iosfwd>
#include <string>

namespace tugbeat::app {

class Host;

/// Points the analytics and configuration clients of this run at their addresses (flags over
/// the build settings; the packaged document by default) and adds their fields to `state`.
void SetUpAnalytics(Host& host);
/// `tugbeat --events`: prints the queued events of the storage folder, one JSON line each.
int ListQueuedEvents(const std::string& storageDir, std::ostream& out);

}  // namespace tugbeat::app
