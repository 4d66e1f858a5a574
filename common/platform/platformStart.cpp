#include "common/platform/platformStart.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/platform/environment.h"
#include "engine/device.h"

#include <nlohmann/json.hpp>

namespace nimbo {

namespace {

// What a simulated device reports about itself: its platform's values, then
// those of the setting SIMULATED_DEVICE (an object of texts, see
// engine::setDeviceValues). Desktop builds report none of these.
void setSimulatedDeviceValues(const std::string& platform) {
    if (!DEVICE) return;
    engine::DeviceInfo& info = engine::device();
    info.appId = "com.nimbo.quiz2";
    info.appVersion = "2.0";
    info.appName = configString("APP_NAME");
    info.osBrand = IOS ? "iOS" : "Android";
    info.osVersion = IOS ? "17.0" : "14";
    info.uniqueId = "simulated-" + platform;
    if (ANDROID) {
        info.abi = "x86_64";
        info.brand = AMAZON ? "simulated-fire" : "simulated";
        info.deviceName = "simulator";
        info.manufacturer = "Nimbo";
        info.model = AMAZON ? "Simulated Tablet" : "Simulated Phone";
        info.product = "simulator";
    }
    auto values = config().find("SIMULATED_DEVICE");
    if (values == config().end() || values->is_null()) return;
    try {
        engine::setDeviceValues(engine::deviceValuesFrom(*values));
    } catch (const engine::DeviceValuesError& e) {
        throw Error(std::string("config: SIMULATED_DEVICE: ") + e.what());
    }
}

} // namespace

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
    setSimulatedDeviceValues(start.name);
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
