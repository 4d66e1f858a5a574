/*
 * Turns SDL events and scripted entries into calls on the same touch sensor, level sensor and
 * life-cycle object. start loads the script and registers handleEvent with the host; deliverDue
 * then works through the script as frames pass. mNext marks the next entry to deliver, so the
 * script must be sorted by frame. Touch reports and dialog answers run inside callGuarded, so an
 * error in a callback does not stop the delivery.
 */
#include "engine/input.h"

#include "engine/calendarClock.h"
#include "engine/device.h"
#include "engine/host.h"
#include "engine/inputGuard.h"
#include "engine/logSink.h"
#include "engine/loop.h"
#include "engine/nativeDialog.h"
#include "engine/options.h"

#include <SDL.h>

namespace engine {

PlatformKind platformKind(const std::string& platformName) {
    if (platformName == "iphone" || platformName == "ipad") return PlatformKind::Ios;
    if (platformName == "android" || platformName == "amazon") return PlatformKind::Android;
    return PlatformKind::Desktop;
}

Input& Input::instance() {
    static Input input;
    return input;
}

Input::Input() : mTouchSensor(std::make_shared<TouchSensor>()) {}

void Input::start(const Options& options) {
    std::vector<InputEntry> script;
    // Read before reset, so a faulty file throws while the present state is still untouched.
    if (!options.inputFile.empty()) script = readInputFile(options.inputFile);
    reset();
    mScript = std::move(script);
    PlatformKind kind = platformKind(options.platform);
    mLevelSensor.setKind(kind == PlatformKind::Ios       ? LevelSensor::Kind::Ios
                         : kind == PlatformKind::Android ? LevelSensor::Kind::Android
                                                         : LevelSensor::Kind::None);
    // A device reports the app's start when it launches; desktop builds have no such event.
    mLaunchPending = kind != PlatformKind::Desktop;
    Host::instance().addEventHandler([this](const SDL_Event& event) { handleEvent(event); });
    mStarted = true;
}

void Input::setTouchSensor(std::shared_ptr<TouchSensor> sensor) {
    // A null sensor is ignored, which keeps mTouchSensor non-null for touchSensor() and the event
    // code that dereference it.
    if (sensor) mTouchSensor = std::move(sensor);
}

void Input::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        std::shared_ptr<TouchSensor> sensor = mTouchSensor; // kept while it reports
        callGuarded([&] { sensor->handleEvent(event); });
        break;
    }
    case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_ESCAPE) {
            // Holding Escape sends repeated key-downs; just the first counts as a back press.
            if (!event.key.repeat) mLifecycle.backPressed();
        } else {
            mLevelSensor.handleKey(event.key);
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        mLifecycle.end();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        mLifecycle.start(true);
        break;
    // The background checks keep an unpaired window event from reporting a second end or start.
    case SDL_WINDOWEVENT:
        // A simulated device's window stands for its app: minimising it sends the app away.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !mLifecycle.inBackground())
            mLifecycle.end();
        else if (event.window.event == SDL_WINDOWEVENT_RESTORED && mLifecycle.inBackground())
            mLifecycle.start(true);
        break;
    default:
        break;
    }
}

void Input::deliverDue(std::int64_t frame) {
    mLevelSensor.step();
    // Reported once, ahead of the script, so the app's start precedes any input of frame 0.
    if (mLaunchPending) {
        mLaunchPending = false;
        mLifecycle.start(false);
    }
    // The return from a link is replayed as the app leaving and then resuming, in that order.
    if (mLifecycle.takeLinkReturn()) {
        mLifecycle.end();
        mLifecycle.start(true);
    }
    // Takes entries up to and including this frame. With entries at frames 0, 5, 5 and 9 and mNext
    // at 1, frame 5 delivers both fives and leaves mNext at 3.
    while (mNext < mScript.size() && mScript[mNext].frame <= frame) {
        // The entry is copied and mNext advanced before delivery, so a callback that replaces or
        // clears the script does not pull the entry away while it is in use.
        InputEntry entry = mScript[mNext++];
        deliver(entry);
    }
}

void Input::deliver(const InputEntry& entry) {
    switch (entry.kind) {
    case InputEntry::Kind::Touch: {
        // A callback may install another sensor; this copy keeps the old one alive until report
        // returns.
        std::shared_ptr<TouchSensor> sensor = mTouchSensor;
        callGuarded([&] { sensor->report(entry.touch); });
        break;
    }
    case InputEntry::Kind::Back:
        mLifecycle.backPressed();
        break;
    case InputEntry::Kind::Level:
        mLevelSensor.set(entry.level);
        break;
    case InputEntry::Kind::AppStart:
        mLifecycle.start(false);
        break;
    case InputEntry::Kind::AppResume:
        mLifecycle.start(true);
        break;
    case InputEntry::Kind::AppEnd:
        mLifecycle.end();
        break;
    case InputEntry::Kind::Clock:
        setCalendarClock(entry.clock);
        break;
    case InputEntry::Kind::Dialog:
        if (NativeDialog::instance().isShown())
            callGuarded([&] { NativeDialog::instance().answer(entry.positive); });
        else
            printLine("dialog answer ignored: no dialog is shown");
        break;
    case InputEntry::Kind::Device:
        setDeviceValues(entry.device);
        break;
    }
}

void Input::setScript(std::vector<InputEntry> entries) {
    mScript = std::move(entries);
    // The new script starts from its first entry, and entries for frames already past are
    // delivered at the next deliverDue.
    mNext = 0;
}

void Input::reset() {
    // A fresh sensor also drops the old one's callback and held button.
    mTouchSensor = std::make_shared<TouchSensor>();
    mLevelSensor.setKind(LevelSensor::Kind::None);
    mLifecycle.reset();
    NativeDialog::instance().reset();
    mScript.clear();
    mNext = 0;
    mLaunchPending = false;
    mStarted = false;
    resetCalendarClock();
}

} // namespace engine
