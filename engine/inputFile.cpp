/*
 * Turns a JSON list into InputEntry values ordered by frame, checking types and ranges as it goes.
 * readInputFile loads the document and passes it to parseInputEntries, which runs parseEntry on
 * each element; that reads the frame, then picks a branch by the key it finds. The helpers throw
 * EntryFault without knowing their place in the file, and parseInputEntries turns it into an
 * InputFileError with the file name and entry number. One bad entry rejects the whole list.
 */
#include "engine/inputFile.h"

#include "engine/dataFile.h"
#include "engine/device.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <set>

namespace engine {

namespace {

// A fault in one entry; the caller adds the file and the entry number.
struct EntryFault {
    std::string message;
};

double number(const Json& entry, const char* key) {
    auto it = entry.find(key);
    if (it == entry.end()) throw EntryFault{std::string("missing \"") + key + "\""};
    // The type is tested first, because get<double> on a string would throw the JSON library's own
    // exception instead of an EntryFault.
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        throw EntryFault{std::string("\"") + key + "\" must be a number, got " + shortDump(*it)};
    return it->get<double>();
}

// The fallback applies just when the key is absent; a present but bad value throws. With min 0,
// "finger": 2 gives 2, 1.5 fails the floor test and -1 fails the minimum.
std::int64_t wholeNumber(const Json& entry, const char* key, std::int64_t min,
                         std::int64_t fallback) {
    if (!entry.contains(key)) return fallback;
    double value = number(entry, key);
    // The upper limit lies below 2^53 (about 9.007e15), so an accepted whole number is exact as a
    // double and fits std::int64_t.
    if (value != std::floor(value) || value < double(min) || value > 9.0e15)
        throw EntryFault{std::string("\"") + key + "\" must be a whole number of at least " +
                         std::to_string(min) + ", got " + shortDump(entry[key])};
    return std::int64_t(value);
}

std::string text(const Json& entry, const char* key) {
    // The key must exist, as operator[] on a const object cannot add it; parseEntry checks with
    // contains before it gets here.
    const Json& value = entry[key];
    if (!value.is_string())
        throw EntryFault{std::string("\"") + key + "\" must be a text, got " + shortDump(value)};
    return value.get<std::string>();
}

// Rejecting other keys catches a misspelt option: "tap" for "taps" would otherwise pass silently
// as one tap. It also refuses an entry with two kinds, such as "touch" and "level", since each
// kind allows just its own keys.
void onlyKeys(const Json& entry, std::set<std::string> allowed) {
    allowed.insert("frame");
    for (const auto& [key, value] : entry.items())
        if (!allowed.count(key)) throw EntryFault{"unknown key \"" + shortText(key) + "\""};
}

// `out` arrives with its frame set and its kind at the default, Touch, so the kind is not assigned
// here.
InputEntry parseTouch(const Json& entry, InputEntry out) {
    onlyKeys(entry, {"touch", "x", "y", "finger", "taps"});
    std::string phase = text(entry, "touch");
    if (phase == "down")
        out.touch.phase = TouchPhase::Down;
    else if (phase == "move")
        out.touch.phase = TouchPhase::Move;
    else if (phase == "up")
        out.touch.phase = TouchPhase::Up;
    else
        throw EntryFault{"unknown touch phase \"" + shortText(phase) + "\" (down, move or up)"};
    out.touch.x = number(entry, "x");
    out.touch.y = number(entry, "y");
    out.touch.index = int(wholeNumber(entry, "finger", 0, 0));
    out.touch.tapCount = int(wholeNumber(entry, "taps", 1, 1));
    return out;
}

InputEntry parseLevel(const Json& entry, InputEntry out) {
    onlyKeys(entry, {"level"});
    const Json& v = entry["level"];
    // The array test is needed besides the size: an object with x, y and z also has size 3 but
    // cannot be indexed by number.
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const Json& c) { return c.is_number(); }))
        throw EntryFault{"\"level\" must be a list of three numbers [x, y, z], got " +
                         shortDump(v)};
    out.level = {v[0].get<double>(), v[1].get<double>(), v[2].get<double>()};
    return out;
}

InputEntry parseApp(const Json& entry, InputEntry out) {
    onlyKeys(entry, {"app"});
    std::string event = text(entry, "app");
    if (event == "start")
        out.kind = InputEntry::Kind::AppStart;
    else if (event == "resume")
        out.kind = InputEntry::Kind::AppResume;
    else if (event == "end")
        out.kind = InputEntry::Kind::AppEnd;
    else
        throw EntryFault{"unknown app event \"" + shortText(event) + "\" (start, resume or end)"};
    return out;
}

InputEntry parseEntry(const Json& entry) {
    if (!entry.is_object()) throw EntryFault{"expected an object, got " + shortDump(entry)};
    if (!entry.contains("frame")) throw EntryFault{"missing \"frame\""};
    InputEntry out;
    // The key is known to be present, so the fallback is not used; the call checks for a whole
    // number from 0.
    out.frame = wholeNumber(entry, "frame", 0, 0);
    if (entry.contains("touch")) return parseTouch(entry, out);
    if (entry.contains("level")) {
        out.kind = InputEntry::Kind::Level;
        return parseLevel(entry, out);
    }
    if (entry.contains("app")) return parseApp(entry, out);
    if (entry.contains("key")) {
        onlyKeys(entry, {"key"});
        std::string key = text(entry, "key");
        if (key != "back") throw EntryFault{"unknown key \"" + shortText(key) + "\" (back)"};
        out.kind = InputEntry::Kind::Back;
        return out;
    }
    if (entry.contains("clock")) {
        onlyKeys(entry, {"clock"});
        out.kind = InputEntry::Kind::Clock;
        out.clock = wholeNumber(entry, "clock", 0, 0);
        return out;
    }
    if (entry.contains("dialog")) {
        onlyKeys(entry, {"dialog"});
        std::string answer = text(entry, "dialog");
        if (answer != "positive" && answer != "negative")
            throw EntryFault{"unknown dialog answer \"" + answer + "\" (positive or negative)"};
        out.kind = InputEntry::Kind::Dialog;
        out.positive = answer == "positive";
        return out;
    }
    if (entry.contains("device")) {
        onlyKeys(entry, {"device"});
        out.kind = InputEntry::Kind::Device;
        try {
            out.device = deviceValuesFrom(entry["device"]);
            // A trial run on a default DeviceInfo whose result is dropped: values it refuses with
            // DeviceValuesError fail while the file is read, not in the middle of a run.
            withDeviceValues(DeviceInfo{}, out.device);
        } catch (const DeviceValuesError& e) {
            throw EntryFault{e.what()};
        }
        return out;
    }
    throw EntryFault{"expected one of \"touch\", \"key\", \"level\", \"app\", \"clock\", "
                     "\"dialog\" or \"device\""};
}

} // namespace

std::vector<InputEntry> parseInputEntries(const Json& document, const std::string& name) {
    const std::string where = "input file \"" + name + "\"";
    if (!document.is_array())
        throw InputFileError(where + ": expected a list of inputs, got " +
                             std::string(document.type_name()));
    std::vector<InputEntry> entries;
    for (std::size_t i = 0; i < document.size(); ++i) {
        try {
            entries.push_back(parseEntry(document[i]));
        } catch (const EntryFault& fault) {
            // Entries are numbered from 1 in messages, so a fault in document[0] is reported as
            // entry 1.
            throw InputFileError(where + ", entry " + std::to_string(i + 1) + ": " + fault.message);
        }
    }
    // Stable, so entries of one frame keep their file order: frames 5, 0, 5 become 0, the first 5,
    // the second 5. Input::deliverDue relies on the ascending order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const InputEntry& a, const InputEntry& b) { return a.frame < b.frame; });
    return entries;
}

std::vector<InputEntry> readInputFile(const std::string& file) {
    Json document;
    // Standard exceptions from reading become InputFileError, so a caller handles unreadable files
    // and bad entries alike.
    try {
        document = readDataFile(file);
    } catch (const std::exception& e) {
        // The data file's message names the file already.
        throw InputFileError(std::string("input file: ") + e.what());
    }
    return parseInputEntries(document, file);
}

} // namespace engine
