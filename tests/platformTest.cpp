// Platform flags, screen sizes and the letterbox of every platform start file.
#include "common/libs/config.h"
#include "common/libs/safe.h"
#include "common/platform/environment.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/viewport.h"
#include "tests/testSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace platformTest {

using namespace nimbo;

// Checks the platform globals, from the letterbox arithmetic alone up to whole start files. The
// letterbox test sets DEVICE_WIDTH and DEVICE_HEIGHT itself and calls computeLetterbox(), while
// the start file test goes through startPlatform(), which loads the module in this process and has
// a display opened. The globals outlive a case, so both tests reset them before each case and at
// the end. The last test only compares two lists of module names.
TEST(Letterbox, FitsThreeByTwoIntoEveryView) {
    struct Case {
        double w, h, screenW, screenH, offX, offY;
    };
    // A view taller than 3:2 keeps its width: 1024 gives a height of 1024 * 2 / 3 = 682.67, and
    // half of the 85.33 left over is the offset 128 / 3. A wider one keeps its height: 720 gives a
    // width of 1080 and (1280 - 1080) / 2 = 100 at each side. The portrait view follows the first
    // rule, with 240 above and below.
    const Case cases[] = {
        {1024, 768, 1024, 2048.0 / 3, 0, 128.0 / 3},
        {2048, 1536, 2048, 4096.0 / 3, 0, 256.0 / 3},
        {1280, 720, 1080, 720, 100, 0},
        {800, 480, 720, 480, 40, 0},
        {1024, 600, 900, 600, 62, 0},
        {960, 640, 960, 640, 0, 0},
        {480, 800, 480, 320, 0, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        resetPlatform();
        DEVICE_WIDTH = c.w;
        DEVICE_HEIGHT = c.h;
        computeLetterbox();
        EXPECT_NEAR(SCREEN_WIDTH, c.screenW, 1e-9);
        EXPECT_NEAR(SCREEN_HEIGHT, c.screenH, 1e-9);
        EXPECT_NEAR(SCREEN_X_OFFSET, c.offX, 1e-9);
        EXPECT_NEAR(SCREEN_Y_OFFSET, c.offY, 1e-9);
    }
    resetPlatform();
}

// Runs one platform start file in this process, headless.
void startPlatform(const std::string& name, int viewW, int viewH, bool retina, bool bigWindow) {
    // The host is started once for the process; later cases only close its display and have a new
    // one opened.
    static bool hostStarted = false;
    if (!hostStarted) {
        engine::Options options;
        options.headless = true;
        options.fixedStep = true;
        engine::Host::instance().start(options);
        hostStarted = true;
    }
    engine::Host::instance().display().close();
    resetPlatform();
    // The list of loaded modules is emptied so that the start file runs again even when the case
    // before used the same one, as the two osx cases do.
    resetLoadedModules();
    // The simulated device must be complete before the start file is required, because the sizes
    // are worked out while that file runs.
    engine::device().viewWidth = viewW;
    engine::device().viewHeight = viewH;
    engine::device().retina = retina;
    safe::require("common.platform." + name);
    if (!bigWindow) {
        // Restart with the small window switched on in the loaded configuration.
        configSet("USE_BIG_WINDOW", false);
        engine::Host::instance().display().close();
        resetLoadedModules();
        auto saved = safe::platformLoaders().dofile;
        // Hands the start file a fixed table in place of the loaded configuration, so that
        // USE_BIG_WINDOW is already false while it runs. The saved loader is put back afterwards
        // for the cases that follow.
        safe::platformLoaders().dofile = [](const std::string&) -> Json {
            Json table = Json::object();
            table["USE_BIG_WINDOW"] = false;
            table["APP_NAME"] = "Nimbo Quiz 2";
            return Json::array({table, 7.4});
        };
        resetPlatform();
        safe::require("common.platform." + name);
        safe::platformLoaders().dofile = saved;
    }
}

TEST(Platform, FlagsSizesAndDisplayOfEveryStartFile) {
    struct Case {
        const char* name;
        int viewW, viewH;
        bool retina, bigWindow;
        bool device, ios, ipad, android, amazon, apsalar;
        double screenW, screenH, offX, offY;
        int displayW, displayH;
    };
    // A view size of 0 by 0 leaves the size to the platform and its switches: osx halves to 480 by
    // 320 with the small window, iphone does so without retina, and ipad doubles from 1024 by 768
    // with it. Amazon counts as android too, so both flags are expected.
    const Case cases[] = {
        {"osx", 0, 0, true, true, false, false, false, false, false, false, 960, 640, 0, 0, 960,
         640},
        {"osx", 0, 0, true, false, false, false, false, false, false, false, 480, 320, 0, 0, 480,
         320},
        {"windows", 0, 0, true, true, false, false, false, false, false, false, 960, 640, 0, 0, 960,
         640},
        {"iphone", 0, 0, true, true, true, true, false, false, false, true, 960, 640, 0, 0, 960,
         640},
        {"iphone", 0, 0, false, true, true, true, false, false, false, true, 480, 320, 0, 0, 480,
         320},
        {"ipad", 0, 0, false, true, true, true, true, false, false, true, 1024, 2048.0 / 3, 0,
         128.0 / 3, 1024, 768},
        {"ipad", 0, 0, true, true, true, true, true, false, false, true, 2048, 4096.0 / 3, 0,
         256.0 / 3, 2048, 1536},
        {"android", 1280, 720, true, true, true, false, false, true, false, true, 1080, 720, 100, 0,
         1280, 720},
        {"android", 800, 480, true, true, true, false, false, true, false, true, 720, 480, 40, 0,
         800, 480},
        {"amazon", 1024, 600, true, true, true, false, false, true, true, true, 900, 600, 62, 0,
         1024, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.retina ? " retina" : "") +
                     (c.bigWindow ? "" : " small"));
        // The capture must exist before the start file runs, or the load lines checked below would
        // be missed.
        testing_support::LogCapture capture;
        startPlatform(c.name, c.viewW, c.viewH, c.retina, c.bigWindow);
        EXPECT_TRUE(capture.contains(std::string("load:\trunning ") + c.name));
        // The letterbox step is expected for a given view size and for ipad. The remaining cases
        // have a 3:2 display, which needs no bars.
        EXPECT_EQ(capture.contains("load:\trunning letterbox"),
                  c.viewW > 0 || std::string(c.name) == "ipad");
        EXPECT_FALSE(RELEASE);
        EXPECT_EQ(DEVICE, c.device);
        EXPECT_EQ(IOS, c.ios);
        EXPECT_EQ(IPAD, c.ipad);
        EXPECT_EQ(ANDROID, c.android);
        EXPECT_EQ(AMAZON, c.amazon);
        EXPECT_EQ(ENABLE_APSALAR, c.apsalar);
        EXPECT_EQ(SCREEN_UNITS_X, 960);
        EXPECT_EQ(SCREEN_UNITS_Y, 640);
        EXPECT_NEAR(SCREEN_WIDTH, c.screenW, 1e-9);
        EXPECT_NEAR(SCREEN_HEIGHT, c.screenH, 1e-9);
        EXPECT_NEAR(SCREEN_X_OFFSET, c.offX, 1e-9);
        EXPECT_NEAR(SCREEN_Y_OFFSET, c.offY, 1e-9);
        // The display is the whole window with its bars: android at 1280 by 720 keeps the 1280,
        // although SCREEN_WIDTH is 1080.
        EXPECT_EQ(engine::Host::instance().display().width(), c.displayW);
        EXPECT_EQ(engine::Host::instance().display().height(), c.displayH);
        // Stops here if no viewport was set, since the lines below dereference it.
        ASSERT_TRUE(viewport);
        // The world spans -480..480 by -320..320 whatever the device.
        engine::Vec2 corner = viewport->windowToWorld({SCREEN_X_OFFSET, SCREEN_Y_OFFSET});
        EXPECT_NEAR(corner.x, -480, 1e-9);
        // World y grows upwards and window y downwards, so the top left corner is at +320.
        EXPECT_NEAR(corner.y, 320, 1e-9);
        engine::Vec2 centre = viewport->worldToWindow({0, 0});
        // For the 1280 wide view this is 100 + 1080 / 2 = 640, the middle of the window.
        EXPECT_NEAR(centre.x, SCREEN_X_OFFSET + SCREEN_WIDTH / 2, 1e-9);
    }
    engine::Host::instance().display().close();
    resetPlatform();
}

// Start-up loads the framework's objects by name from one list: a widget
// registered but missing from it would never be loaded.
TEST(Platform, StartupListNamesEveryRegisteredFrameworkObject) {
    const std::vector<std::string> startup = nimbo::startupModules();
    const std::vector<std::string> registered = nimbo::registeredModules(); // sorted
    int objects = 0;
    for (const std::string& module : registered) {
        // Searching back from position 0 can match only at the start, so this keeps just the names
        // that begin with the prefix.
        if (module.rfind("common.objects.", 0) != 0) continue;
        ++objects;
        EXPECT_NE(std::find(startup.begin(), startup.end(), module), startup.end())
            << module << " is registered but start-up does not load it";
    }
    // Guards against an empty pass: with no such module registered, the loop above would have
    // checked nothing.
    EXPECT_GT(objects, 0);
    // The opposite direction. The binary search relies on the registered list being sorted; the
    // start-up list is not assumed to be, hence the linear find above.
    for (const std::string& module : startup)
        EXPECT_TRUE(std::binary_search(registered.begin(), registered.end(), module))
            << "start-up loads " << module << ", which is not registered";
}

} // namespace platformTest
