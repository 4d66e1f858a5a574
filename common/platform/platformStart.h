#pragma once
// The steps every platform start file takes, in order: require the
// environment, log its name, set its flags and sizes, require its extras, then init.
#include <functional>
#include <string>

namespace nimbo {

struct PlatformFlags {
    bool device = false, ios = false, ipad = false, android = false, amazon = false,
         apsalar = false;
};

struct PlatformStart {
    std::string name;
    PlatformFlags flags;
    std::function<void()> setSizes; // sets DEVICE_* and/or SCREEN_* sizes
    bool letterbox = false;         // requires common/platform/letterbox
    std::string inputModule;        // androidDevice or fakeTouch, or none
};

void runPlatformStart(const PlatformStart& start);

// Desktop sizes from the configuration: the big window or 480 x 320.
void setDesktopSizes();

} // namespace nimbo
