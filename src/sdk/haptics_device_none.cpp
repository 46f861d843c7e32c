#include "sdk/haptics_device.h"

namespace haptics {
// The desktop and headless have nothing to shake; the stand-in's counts are what is felt.
void DeviceVibrate(int /*ms*/) {}
}  // namespace haptics
