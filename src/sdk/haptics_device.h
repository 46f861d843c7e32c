#pragma once
// What the haptics stand-in hands to the device: each tree defines it (nothing on the desktop
// and headless, the browser's vibration on the web).
namespace haptics {
/// Vibrates for `ms` milliseconds; 0 stops a vibration under way.
void DeviceVibrate(int ms);
}  // namespace haptics
