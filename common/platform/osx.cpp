/*
 * Starts a macOS desktop build: no flags, configured window size, mouse as touch.
 */
#include "common/libs/safe.h"
#include "common/platform/platformStart.h"

namespace nimbo {

NIMBO_MODULE("common.platform.osx") {
    runPlatformStart({"osx", {}, setDesktopSizes, false, "fakeTouch"});
}

} // namespace nimbo
