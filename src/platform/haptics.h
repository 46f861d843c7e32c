#pragma once
// The haptics library as the game sees it. Vibrations only happen on mobile devices; the
// desktop and headless builds link a stand-in that counts the requests.

namespace haptics {

/// Prepares the library (once per run).
void Init();
/// A short pop on a hit: 50 ms, mobile devices only.
void Pop();
/// Stops any running vibration.
void Cancel();
/// The library's global switch (the player's vibration setting): while off, nothing vibrates.
void SetEnabled(bool on);
bool Enabled();

}  // namespace haptics
