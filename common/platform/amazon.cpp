/*
 * Starts the game as an Amazon build, which also counts as Android. The drawn rectangle is
 * letterboxed into the view size the host reported, and androidDevice supplies the back button and
 * app events.
 */
#include "common/libs/safe.h"
#include "common/platform/environment.h"
#include "common/platform/platformStart.h"
#include "engine/device.h"

namespace nimbo {

NIMBO_MODULE("common.platform.amazon") {
    PlatformFlags flags{.device = true, .android = true, .amazon = true, .apsalar = true};
    runPlatformStart({"amazon", flags,
                      [] {
                          DEVICE_WIDTH = engine::device().viewWidth;
                          DEVICE_HEIGHT = engine::device().viewHeight;
                      },
                      true, "androidDevice"});
}

} // namespace nimbo
