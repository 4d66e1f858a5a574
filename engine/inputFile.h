#pragma once
// The input file (--input FILE): a JSON list of timed inputs, by frame, that a
// run replays exactly. Each entry is an object with "frame" (from 0) and one of:
//   "touch": "down" | "move" | "up", with "x" and "y" in window pixels and
//            optional "finger" (default 0) and "taps" (default 1)
//   "key":   "back"                       the Android back key
//   "level": [x, y, z]                    the level sensor's vector from then on
//   "app":   "start" | "resume" | "end"   life-cycle events
//   "clock": seconds                      sets the calendar clock (whole seconds)
//   "dialog": "positive" | "negative"     answers the native dialog that is shown
//   "device": {"connection": "none", ...} sets device values (see setDeviceValues)
// Entries of one frame are delivered in the order of the file.
#include "engine/device.h"
#include "engine/inputTouch.h"
#include "engine/levelSensor.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct InputFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct InputEntry {
    enum class Kind { Touch, Back, Level, AppStart, AppResume, AppEnd, Clock, Dialog, Device };
    std::int64_t frame = 0;
    Kind kind = Kind::Touch;
    TouchEvent touch;       // Touch
    LevelReading level{};   // Level
    std::int64_t clock = 0; // Clock: seconds since the epoch
    bool positive = false;  // Dialog: the positive button
    DeviceValues device;    // Device: the values to set
};

// Reads and checks an input file; entries come back sorted by frame (stable).
// Throws InputFileError naming the file and, for a bad entry, its number (from 1).
std::vector<InputEntry> readInputFile(const std::string& file);

// The same for a document already parsed; `name` names it in errors.
std::vector<InputEntry> parseInputEntries(const nlohmann::json& document, const std::string& name);

} // namespace engine
