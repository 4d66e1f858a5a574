#pragma once
// The frame loop. One frame: poll input, resume scripts, step actions and
// animation players, draw, present. With a fixed step every frame advances the
// clock by exactly 1/60 s, so a run is deterministic.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Display;

// The stages of one frame, run in this order. Hooks of one stage run in the
// order they were added; the host program's assembleFrame adds them all.
enum class Phase {
    Input,   // platform events, then the input file's entries due
    Scripts, // every live coroutine resumed once
    Actions, // sounds, eased actions and animation players, running physics worlds
    Draw,    // the display cleared, then the render table
    Frame,   // screenshots, then present
};

class Loop {
  public:
    static constexpr double kFixedStep = 1.0 / 60.0;

    using Hook = std::function<void(double step)>;

    // The loop of the run; engine parts add their hooks here.
    static Loop& instance();

    // Adds a hook to a stage; returns an id for removeHook.
    int addHook(Phase phase, Hook hook);
    void removeHook(int id);

    void setFixedStep(bool fixed) { mFixedStep = fixed; }
    bool fixedStep() const { return mFixedStep; }
    // A throttled loop waits out the rest of each 1/60 s (a window); headless runs do not.
    void setThrottled(bool throttled) { mThrottled = throttled; }

    // Runs frames until quit() or until maxFrames frames have run (-1: no limit).
    void run(int maxFrames = -1);
    // Runs exactly one frame.
    void runFrame();
    void quit() { mQuit = true; }
    bool quitting() const { return mQuit; }

    // Frames completed so far; the frame being run has this number (from 0).
    std::int64_t frame() const { return mFrame; }
    // Seconds of game time elapsed (sum of the steps).
    double time() const { return mTime; }
    // The step of the frame being run, in seconds.
    double step() const { return mStep; }
    // Restarts the real clock so the next frame's step is small (after a long load).
    void resetClock();

    // Clears hooks and counters (tests).
    void reset();

  private:
    struct Entry {
        int id;
        Phase phase;
        Hook hook;
    };
    std::vector<Entry> mHooks;
    int mNextId = 1;
    bool mFixedStep = true;
    bool mThrottled = false;
    bool mQuit = false;
    std::int64_t mFrame = 0;
    double mTime = 0;
    double mStep = kFixedStep;
    std::uint64_t mLastTicks = 0;
};

} // namespace engine
