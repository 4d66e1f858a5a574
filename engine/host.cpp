/*
 * Runs SDL from start to shutdown around the shared Loop, keeping the options that steer pacing,
 * the display and the screenshots. In a frame, pollEvents passes SDL events to the registered
 * handlers, and endFrame saves the screenshots due and presents. start must come before
 * openDisplay, which reads the stored options. finishScreenshots belongs after the last frame, as
 * it compares the requests with the loop's frame number.
 */
#include "engine/host.h"

#include "engine/logSink.h"
#include "engine/loop.h"
#include "engine/web.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <stdexcept>

namespace engine {

Host& Host::instance() {
    static Host host;
    return host;
}

void Host::start(const Options& options) {
    mOptions = options;
    if (options.headless) {
        // SDL reads its driver variables while it initialises, so they must be set before
        // SDL_Init. The 1 overrides the user's environment; the 0 for ALSOFT_DRIVERS keeps a value
        // already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Nothing is heard headless: OpenAL Soft's null backend keeps every sound call working.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    mStarted = true;

    Loop& loop = Loop::instance();
    loop.setFixedStep(options.fixedStep);
    loop.setThrottled(!options.headless);
}

void Host::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) Loop::instance().quit();
        for (std::size_t i = 0; i < mEventHandlers.size(); ++i)
            mEventHandlers[i](event);
    }
}

void Host::endFrame() {
    std::int64_t frame = Loop::instance().frame();
    for (const ScreenshotRequest& shot : mOptions.screenshots) {
        if (shot.frame != frame) continue;
        // A failed save is logged and counted here, so the frame is still presented.
        try {
            mDisplay.saveScreenshot(shot.file);
        } catch (const std::exception& e) {
            printLine(std::string("ERROR: ") + e.what());
            ++mFailedScreenshots;
        }
    }
    mDisplay.present();
}

void Host::openDisplay(const std::string& title, int width, int height) {
    mDisplay.open(title, width, height, mOptions.headless, mOptions.renderer);
}

int Host::finishScreenshots() {
    int missing = mFailedScreenshots;
    const std::int64_t framesRun = Loop::instance().frame();
    for (const ScreenshotRequest& shot : mOptions.screenshots) {
        // With frame() at 10, a request for frame 9 is skipped as already handled, and one for
        // frame 10 counts as missing.
        if (shot.frame < framesRun) continue;
        printLine("ERROR: screenshot " + shot.file + " not taken: the run ended before frame " +
                  std::to_string(shot.frame));
        ++missing;
    }
    return missing;
}

void Host::endWithError() {
    mEndedWithError = true;
    Loop::instance().quit();
}

void Host::addEventHandler(EventHandler handler) {
    mEventHandlers.push_back(std::move(handler));
}

void Host::shutdown() {
    if (!mStarted) return;
    mStarted = false;
    WebService::instance().reset();
    // Closed before SDL_Quit, since windows and renderers need SDL still running.
    mDisplay.close();
    IMG_Quit();
    SDL_Quit();
}

} // namespace engine
