#include "common/platform/platformStart.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/platform/environment.h"

namespace nimbo {

void runPlatformStart(const PlatformStart& start) {
    // Modules are looked up by dotted name, under the working folder and then its parent.
    // Each start-up step runs once: a retry would repeat every step inside it.
    const auto require = safe::platformLoaders().require;
    require("common.platform.environment");
    log::load("running " + start.name);
    DEVICE = start.flags.device;
    IOS = start.flags.ios;
    IPAD = start.flags.ipad;
    ANDROID = start.flags.android;
    AMAZON = start.flags.amazon;
    ENABLE_APSALAR = start.flags.apsalar;
    start.setSizes();
    if (start.letterbox) require("common.platform.letterbox");
    if (!start.inputModule.empty()) require("common.platform." + start.inputModule);
    require("common.platform.init");
}

void setDesktopSizes() {
    if (configFlag("USE_BIG_WINDOW")) {
        SCREEN_WIDTH = configNumber("USE_BIG_WINDOW_WIDTH");
        SCREEN_HEIGHT = configNumber("USE_BIG_WINDOW_HEIGHT");
    } else {
        SCREEN_WIDTH = 480;
        SCREEN_HEIGHT = 320;
    }
}

} // namespace nimbo
