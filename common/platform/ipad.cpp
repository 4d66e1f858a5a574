/*
 * Starts the game as an iPad build, letterboxed because the 4:3 view is taller than the 3:2 world.
 * No input module is required.
 */
#include "common/libs/safe.h"
#include "common/platform/environment.h"
#include "common/platform/platformStart.h"
#include "engine/device.h"

namespace nimbo {

NIMBO_MODULE("common.platform.ipad") {
    PlatformFlags flags{.device = true, .ios = true, .ipad = true, .apsalar = true};
    runPlatformStart({"ipad", flags,
                      [] {
                          bool retina = engine::device().retina;
                          // For 1024 x 768 the letterbox gives a rectangle of 1024 x 682.67 with a
                          // vertical offset of 42.67.
                          DEVICE_WIDTH = retina ? 2048 : 1024;
                          DEVICE_HEIGHT = retina ? 1536 : 768;
                      },
                      true, ""});
}

} // namespace nimbo
