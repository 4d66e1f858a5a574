/*
 * Starts the game as an iPhone build without a letterbox. Both sizes are 3:2 like the 960 x 640
 * world units, so SCREEN_* is set directly and DEVICE_* stays zero.
 */
#include "common/libs/safe.h"
#include "common/platform/environment.h"
#include "common/platform/platformStart.h"
#include "engine/device.h"

namespace nimbo {

NIMBO_MODULE("common.platform.iphone") {
    PlatformFlags flags{.device = true, .ios = true, .apsalar = true};
    runPlatformStart({"iphone", flags,
                      [] {
                          bool retina = engine::device().retina;
                          SCREEN_WIDTH = retina ? 960 : 480;
                          SCREEN_HEIGHT = retina ? 640 : 320;
                      },
                      false, ""});
}

} // namespace nimbo
