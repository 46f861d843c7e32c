// The phone's own vibration in the browser (navigator.vibrate, where the browser has it); the
// stand-in counts the pops as everywhere, so the driver sees the same figures.
#include <emscripten.h>

#include "sdk/haptics_device.h"

namespace haptics {

namespace {
// The page may leave vibration out (navigator.vibrate missing, or refused without a gesture).
// (No "!==" in here: the formatter takes the script for C++ and splits it.)
EM_JS(void, WebVibrate, (int ms), {
  try {
    if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});
}  // namespace

void DeviceVibrate(int ms) { WebVibrate(ms); }

}  // namespace haptics
