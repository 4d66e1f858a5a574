#pragma once
// The host: starts SDL, owns the display, polls platform events and ends each
// frame with its screenshots and presenting (the frame's assembly hooks them).
#include "engine/display.h"
#include "engine/options.h"

#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

class Host {
  public:
    static Host& instance();

    // Starts SDL (dummy drivers when headless) and sets the loop's step and pacing.
    void start(const Options& options);
    // Polls the platform's events for the handlers; a quit request ends the loop.
    void pollEvents();
    // Saves the screenshots due in this frame, then presents the display.
    void endFrame();
    // Opens the display; called by start-up once the size is known.
    void openDisplay(const std::string& title, int width, int height);
    Display& display() { return mDisplay; }
    const Options& options() const { return mOptions; }
    // The renderer of the configuration, used when the command line chose none.
    void setDefaultRenderer(RendererChoice renderer) {
        if (mOptions.renderer == RendererChoice::Default) mOptions.renderer = renderer;
    }

    // Handlers of SDL events polled each frame (input, life cycle).
    using EventHandler = std::function<void(const SDL_Event&)>;
    void addEventHandler(EventHandler handler);

    // Screenshots that could not be written, for the exit status.
    int failedScreenshots() const { return mFailedScreenshots; }
    // At the end of a run: logs every requested screenshot whose frame was
    // never reached and returns how many screenshots are missing in all.
    int finishScreenshots();

    // Ends the run after an uncaught error of the game's main function: the
    // loop quits and the process exits with status 1.
    void endWithError();
    bool endedWithError() const { return mEndedWithError; }

    void shutdown();

  private:
    Options mOptions;
    Display mDisplay;
    std::vector<EventHandler> mEventHandlers;
    int mFailedScreenshots = 0;
    bool mStarted = false;
    bool mEndedWithError = false;
};

} // namespace engine
