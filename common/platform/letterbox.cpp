// The letterbox: where the drawn rectangle lies in the device's view.
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/platform/environment.h"

namespace nimbo {

// Both DEVICE sizes must be positive by now, as each serves as a divisor or scale.
void computeLetterbox() {
    double g = SCREEN_UNITS_Y / SCREEN_UNITS_X;
    double d = DEVICE_HEIGHT / DEVICE_WIDTH;
    // The view is proportionally taller than the world: full width is used and the margins go
    // above and below. Otherwise the height is filled.
    if (g < d) {
        SCREEN_WIDTH = DEVICE_WIDTH;
        SCREEN_HEIGHT = DEVICE_WIDTH * g;
    } else {
        SCREEN_WIDTH = DEVICE_HEIGHT / g;
        SCREEN_HEIGHT = DEVICE_HEIGHT;
    }
    // Without a margin the offset is not written and keeps its earlier zero.
    if (SCREEN_WIDTH < DEVICE_WIDTH) SCREEN_X_OFFSET = (DEVICE_WIDTH - SCREEN_WIDTH) * 0.5;
    if (SCREEN_HEIGHT < DEVICE_HEIGHT) SCREEN_Y_OFFSET = (DEVICE_HEIGHT - SCREEN_HEIGHT) * 0.5;
}

NIMBO_MODULE("common.platform.letterbox") {
    log::load("running letterbox");
    computeLetterbox();
}

} // namespace nimbo
