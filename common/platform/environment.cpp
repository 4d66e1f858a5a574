/*
 * Holds the flags and sizes that the rest of start-up reads, and loads the framework in a fixed
 * order: libraries, configuration, then object modules. Loading ends by putting the flags and the
 * screen units and offsets at neutral values, so a platform start file must set its own
 * afterwards. RELEASE is the exception: it has to be set before this module loads.
 */
#include "common/platform/environment.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "engine/viewport.h"

#include <nlohmann/json.hpp>

namespace nimbo {

bool RELEASE = false;
bool DEVICE = false;
bool IOS = false;
bool IPAD = false;
bool ANDROID = false;
bool AMAZON = false;
bool ENABLE_APSALAR = false;
double SCREEN_UNITS_X = 960;
double SCREEN_UNITS_Y = 640;
double SCREEN_WIDTH = 0;
double SCREEN_HEIGHT = 0;
double SCREEN_X_OFFSET = 0;
double SCREEN_Y_OFFSET = 0;
// Stays zero on platforms without a letterbox; openDisplay then sizes the window from SCREEN_WIDTH
// plus SCREEN_X_OFFSET.
double DEVICE_WIDTH = 0;
double DEVICE_HEIGHT = 0;
std::shared_ptr<engine::Viewport> viewport;

void resetPlatform() {
    RELEASE = DEVICE = IOS = IPAD = ANDROID = AMAZON = ENABLE_APSALAR = false;
    SCREEN_UNITS_X = 960;
    SCREEN_UNITS_Y = 640;
    SCREEN_WIDTH = SCREEN_HEIGHT = SCREEN_X_OFFSET = SCREEN_Y_OFFSET = 0;
    DEVICE_WIDTH = DEVICE_HEIGHT = 0;
    viewport.reset();
}

namespace {

// The framework modules that start-up loads, in order: libraries, then objects.
const char* const kLibraries[] = {"color", "flash", "line", "log", "tiled", "time", "util"};

const char* const kObjectModules[] = {
    "anim",       "button",         "box2d",    "camera",      "circle",  "context",
    "dragObject", "eventPublisher", "font",     "fsm",         "group",   "groupChild",
    "layer",      "navMgr",         "navState", "pageControl", "prop",    "rect",
    "sandbox",    "sound",          "stack",    "state",       "textbox", "texture",
    "thread",     "tiledMap",       "touchMgr", "transform",   "queue"};

void loadConfiguration() {
    // RELEASE is read here, so setting it after this module has loaded would not change which file
    // is used.
    std::string file = RELEASE ? "default.config" : "config";
    // Read once: a missing file stays missing.
    Json values = safe::platformLoaders().dofile(file);
    // A configuration file yields two values: the table of keys, then a number.
    const Json* table = values.is_array() && !values.empty() ? &values[0] : &values;
    // An empty array is not unwrapped above, so it fails here like any other value that is not an
    // object.
    if (!table->is_object())
        throw Error(file + ": the first value of a configuration file must be a table of keys");
    config() = *table;
}

} // namespace

// Built from the same two arrays the module below walks, so the names and their order cannot drift
// apart.
std::vector<std::string> startupModules() {
    std::vector<std::string> names;
    for (const char* lib : kLibraries)
        names.push_back(std::string("common.libs.") + lib);
    for (const char* module : kObjectModules)
        names.push_back(std::string("common.objects.") + module);
    return names;
}

NIMBO_MODULE("common.platform.environment") {
    for (const char* lib : kLibraries)
        safe::require(std::string("common.libs.") + lib);
    // Sits between the two loops so that object modules find the configuration filled in while
    // they load.
    loadConfiguration();
    for (const char* module : kObjectModules)
        safe::require(std::string("common.objects.") + module);
    SCREEN_UNITS_X = 960;
    SCREEN_UNITS_Y = 640;
    SCREEN_X_OFFSET = 0;
    SCREEN_Y_OFFSET = 0;
    // RELEASE is left out on purpose: runGame has already loaded the release module, and clearing
    // the flag here would undo it.
    DEVICE = AMAZON = ANDROID = IOS = IPAD = ENABLE_APSALAR = false;
}

} // namespace nimbo
