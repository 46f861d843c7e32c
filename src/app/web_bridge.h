#pragma once
// The page's script speaks the headless driver's language: one JSON line in, one answer out
// (window.Module.ccall('tugbeat_drive', ...)), so the browser test drives the same commands
// as the native tests.
namespace tugbeat::app {
class Host;
/// In the browser a save write counts as done once the page has copied it into IndexedDB, and
/// a battle waits for the stages' package that the page fetches after the first screen (web
/// build only; a no-op elsewhere). Before the first write.
void ConnectPageStorage();
/// Makes `host` the one the page's script drives (web build only; a no-op elsewhere).
void ExposeToPage(Host& host);
}  // namespace tugbeat::app
