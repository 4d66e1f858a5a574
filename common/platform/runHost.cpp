#include "common/platform/runHost.h"

#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/thread.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/loop.h"
#include "engine/renderTable.h"
#include "engine/web.h"

#include <cstdio>
#include <exception>

namespace nimbo {

namespace {

// Starts the host, runs start-up and the main script, then the frame loop until it ends.
int runGame(const engine::Options& options) {
    engine::Host& host = engine::Host::instance();
    host.start(options);
    // Reads the input file first: a malformed one ends the run before start-up.
    engine::Input::instance().start(options);
    assembleFrame();
    engine::DeviceInfo& device = engine::device();
    device.viewWidth = options.viewWidth;
    device.viewHeight = options.viewHeight;
    device.retina = options.retina;
    device.documentsDir = options.documents;

    // Loaded once each: a retry would repeat every step of start-up inside
    // them (the modules they require retry on their own).
    const safe::PlatformLoaders& load = safe::platformLoaders();
    if (options.release) load.require("common.platform.release");
    load.require("common.platform." + options.platform);
    load.require("main");

    engine::Loop::instance().run(options.frames);
    // Every coroutine still suspended is unwound while the whole game still exists.
    Thread::releaseAll();
    int failed = host.finishScreenshots();
    engine::AudioSystem::instance().shutdown();
    host.shutdown();
    return failed || host.endedWithError() ? 1 : 0;
}

} // namespace

void assembleFrame() {
    using engine::Phase;
    engine::Loop& loop = engine::Loop::instance();
    engine::Host& host = engine::Host::instance();
    // Input: the platform's events (mouse, keys, window, app), then the web
    // requests' replies, then the input file's entries due in this frame;
    // touches reach the router from the first and the last.
    loop.addHook(Phase::Input, [&host](double) { host.pollEvents(); });
    engine::WebService::instance().start();
    loop.addHook(Phase::Input,
                 [&loop](double) { engine::Input::instance().deliverDue(loop.frame()); });
    // Scripts: every live coroutine resumed once, in start order.
    installThreadScheduler();
    // Actions: sound streams and fades, then eased actions and animation
    // players; then each physics world while it runs (PhysicsWorld::start).
    engine::AudioSystem::instance().attach(loop);
    engine::ActionManager::instance().attach(loop);
    // Draw: the display cleared, then the render table, bottom layer first.
    loop.addHook(Phase::Draw, [&host](double) { host.display().clear(); });
    engine::RenderTable::instance().attach(loop);
    // Frame: the screenshots due now, then the display presented.
    loop.addHook(Phase::Frame, [&host](double) { host.endFrame(); });
}

int runHost(int argc, const char* const* argv) {
    engine::Options options;
    try {
        options = engine::parseOptions(argc, argv);
    } catch (const engine::OptionError& e) {
        std::fprintf(stderr, "nimbo-quiz: %s\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(engine::helpText().c_str(), stdout);
        return 0;
    }
    try {
        return runGame(options);
    } catch (const std::exception& e) {
        // An error raised during start-up ends the run, with the error in the log.
        print(std::string("ERROR: ") + e.what());
        Thread::releaseAll();
        engine::AudioSystem::instance().shutdown();
        engine::Host::instance().shutdown();
        return 1;
    }
}

} // namespace nimbo
