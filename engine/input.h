#pragma once
// Input of the run: the touch sensor, the level sensor, the app's life-cycle
// events and the Android back key, fed by SDL events (the mouse, keys, window
// and app events) and by the timed entries of the input file (--input), so a
// run replays exactly.
#include "engine/inputFile.h"
#include "engine/inputTouch.h"
#include "engine/levelSensor.h"
#include "engine/lifecycle.h"

#include <cstdint>
#include <memory>
#include <vector>

union SDL_Event;

namespace engine {

struct Options;

// What the running platform stands in for.
enum class PlatformKind {
    Desktop, // osx, windows: the mouse is the touch sensor, no level sensor
    Ios,     // iphone, ipad: simulated device, level readings in g
    Android, // android, amazon: simulated device, level readings in m/s^2
};

PlatformKind platformKind(const std::string& platformName);

class Input {
  public:
    static Input& instance();

    // Reads the options' input file (throws InputFileError naming the file and
    // the entry), then takes the host's SDL events. On a
    // simulated device the app's start (not resumed) is reported in frame 0.
    void start(const Options& options);
    bool started() const { return mStarted; }

    // The platform's touch sensor: at first the device's own (the mouse's left
    // button as finger 0); fakeTouch replaces it with the mouse touch sensor.
    TouchSensor& touchSensor() { return *mTouchSensor; }
    // Replaces the touch sensor (its callback is not carried over).
    void setTouchSensor(std::shared_ptr<TouchSensor> sensor);

    LevelSensor& levelSensor() { return mLevelSensor; }
    AppLifecycle& lifecycle() { return mLifecycle; }

    // One SDL event, as the host polls it.
    void handleEvent(const SDL_Event& event);
    // Delivers the input file's entries due in this frame (the Input phase).
    void deliverDue(std::int64_t frame);

    // Entries to replay, by frame (tests).
    void setScript(std::vector<InputEntry> entries);

    // Back to the state before start (tests).
    void reset();

  private:
    Input();
    void deliver(const InputEntry& entry);

    std::shared_ptr<TouchSensor> mTouchSensor;
    LevelSensor mLevelSensor;
    AppLifecycle mLifecycle;
    std::vector<InputEntry> mScript;
    std::size_t mNext = 0;
    bool mLaunchPending = false;
    bool mStarted = false;
};

} // namespace engine
