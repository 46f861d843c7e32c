#pragma once
// The page's script speaks the headless driver's language: one JSON line in, one answer out
// (window.Module.ccall('tugbeat_drive', ...)), so the browser test drives the same commands
// as the native tests.
namespace tugbeat::app {
class Host;
/// Makes `host` the one the page's script drives (web build only; a no-op elsewhere).
void ExposeToPage(Host& host);
}  // namespace tugbeat::app
