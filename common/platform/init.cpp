// The final set-up steps of start-up, in order.
#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/navMgr.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"
#include "engine/audio.h"
#include "engine/debugDraw.h"
#include "engine/host.h"
#include "engine/viewport.h"
#include "engine/web.h"

#include <SDL.h>
#include <cmath>
#include <nlohmann/json.hpp>

namespace nimbo {

namespace {

void setUpHistogram() {
    if (!configFlag("ENABLE_HISTOGRAM")) return;
    if (RELEASE) {
        log::histogram("WARNING: config.ENABLE_HISTOGRAM was true in your RELEASE build. You "
                       "should correct this. Disabling histogram automatically to protect "
                       "performance.");
        configSet("ENABLE_HISTOGRAM", false);
    } else {
        log::histogram("histogram enabled");
        engine::setHistogramEnabled(true);
    }
}

void setUpPropRects() {
    if (!configFlag("SHOW_PROP_RECTS")) return;
    engine::DebugOutlines& outlines = engine::debugOutlines();
    outlines.enabled = true;
    outlines.lineWidth = configNumber("SHOW_PROP_RECTS_WIDTH", 1);
    const Json& color = config()["SHOW_PROP_RECTS_COLOR"];
    for (int i = 0; i < 4; ++i)
        outlines.color[i] = color.is_array() && i < int(color.size()) && color[i].is_number()
                                ? color[i].get<float>()
                                : 1.0f;
}

// The pixel size of the device's view: the letterboxed platforms fill their
// view; the others draw into exactly the viewport.
void openDisplay() {
    std::string title = configString("APP_NAME");
    double width = DEVICE_WIDTH > 0 ? DEVICE_WIDTH : SCREEN_WIDTH + SCREEN_X_OFFSET;
    double height = DEVICE_HEIGHT > 0 ? DEVICE_HEIGHT : SCREEN_HEIGHT + SCREEN_Y_OFFSET;
    if (width < 1 || height < 1)
        throw Error("cannot open a display of " + toText(width) + " x " + toText(height) +
                    " pixels: USE_BIG_WINDOW_WIDTH and USE_BIG_WINDOW_HEIGHT of the "
                    "configuration must be positive numbers");
    // RENDERER (software or accelerated) stands in for --renderer when that is not given.
    if (std::string renderer = configString("RENDERER"); !renderer.empty())
        engine::Host::instance().setDefaultRenderer(
            engine::parseRenderer("RENDERER of the configuration", renderer));
    engine::Host::instance().openDisplay(title, int(std::lround(width)), int(std::lround(height)));
}

// A time limit in seconds from the configuration; a missing, zero or negative
// value takes the default (a limit of none would let a silent server block).
double positiveSeconds(const char* key, double fallback) {
    double seconds = configNumber(key, fallback);
    return seconds > 0 ? seconds : fallback;
}

// A run with --seed repeats every random choice.
void seedFromOptions() {
    if (const auto& seed = engine::Host::instance().options().seed) util::seedRandom(*seed);
}

} // namespace

NIMBO_MODULE("common.platform.init") {
    setUpHistogram();
    util::printAppLabel(configString("APP_NAME"));
    SDL_LogSetAllPriority(SDL_LOG_PRIORITY_ERROR);
    setUpPropRects();
    engine::AudioSystem::instance().start(); // also when DISABLE_SOUND silences every Sound
    contextMgr.init();
    seedFromOptions();
    // No request waits for ever: a server that never answers ends as a failure.
    engine::WebService::instance().setTimeouts(
        {positiveSeconds("HTTP_CONNECT_TIMEOUT", 10), positiveSeconds("HTTP_TOTAL_TIMEOUT", 30)});
    touchMgr.init();
    navMgr.init(*contextMgr.getSystemContext());
    viewport = contextMgr.getSystemContext()->newRaw<engine::Viewport>("viewport");
    viewport->setSize(SCREEN_X_OFFSET, SCREEN_Y_OFFSET, SCREEN_WIDTH, SCREEN_HEIGHT);
    viewport->setScale(SCREEN_UNITS_X, SCREEN_UNITS_Y);
    // A desktop build opens its window here; a simulated device shows its screen the same way.
    openDisplay();
}

} // namespace nimbo
