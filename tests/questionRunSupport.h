#pragma once
// Question scripts played through the real game headless at a fixed step:
// DIRECT_TO_QUESTION straight to one slot (repeated after each pass, no
// continue spent), injected touches at world points, and as witnesses the
// desktop analytics stub's lines in the log and the progress file.
#include "tests/gameRunSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A direct run's timing (fixed step, straight to the slot): the question's
// time counts from frame kTimeZero, and its touches work from kFirstFrame.
inline constexpr int kTimeZero = 12;
inline constexpr int kFirstFrame = 16;

// Frames per second of the fixed step.
inline constexpr int kFps = 60;

// The keys of a direct run to slot `q` of scene `sc` of episode `ep`.
inline Json directKeys(int ep, int sc, int q, bool goOn = false, Json more = Json::object()) {
    Json keys = {
        {"ENABLE_APSALAR_LOGS", true},
        {"ENABLE_TEST_LOGS", true},
        {"TEST_LOAD_RANDOM_WALK", false},
        {"DIRECT_TO_QUESTION", true},
        {"DIRECT_TO_QUESTION_TARGET", {{"ep", ep}, {"sc", sc}, {"q", q}, {"continue", goOn}}}};
    for (const auto& [key, value] : more.items())
        keys[key] = value;
    return keys;
}

// One analytics event of the stub's log: its name and its data lines.
struct Report {
    std::string name;
    std::map<std::string, std::string> data; // key -> value as logged ("\"8,2\"", "1")
    std::string get(const std::string& key) const {
        auto found = data.find(key);
        return found == data.end() ? std::string() : found->second;
    }
};

// The event an analytics line opens, if it opens one: the desktop stub logs
// `apsalar event called "X"`, a simulated device's client `event called with
// name "X"`.
inline std::optional<std::string> eventOf(const std::string& line) {
    for (const char* marker : {"apsalar event called \"", "event called with name \""}) {
        auto at = line.find(marker);
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + std::string(marker).size());
        return name.substr(0, name.find('"'));
    }
    return std::nullopt;
}

// Every event of the log whose name starts with `prefix`, in order.
inline std::vector<Report> reports(const std::vector<std::string>& lines,
                                   const std::string& prefix = "play_ep") {
    std::vector<Report> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::optional<std::string> name = eventOf(lines[i]);
        if (!name || name->rfind(prefix, 0) != 0) continue;
        Report report{*name, {}};
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const std::string& line = lines[j];
            if (eventOf(line)) break;
            auto eq = line.find(" = ");
            if (line.rfind("apslr:", 0) != 0 || eq == std::string::npos) {
                if (line.find("----") != std::string::npos) break;
                continue;
            }
            std::string key = line.substr(6, eq - 6);
            key.erase(0, key.find_first_not_of(" \t"));
            report.data[key] = line.substr(eq + 3);
        }
        found.push_back(report);
    }
    return found;
}

// The touch cell that a report names for a world point: window pixels
// divided into cells of 64, counted from 1.
inline std::string cellOf(double x, double y) {
    int gx = int(std::floor((480 + x) / 64)) + 1, gy = int(std::floor((320 - y) / 64)) + 1;
    return "\"" + std::to_string(gx) + "," + std::to_string(gy) + "\"";
}

// A step of episode 1 in the progress file.
inline Json progressStep(const Json& progress, int sc, int q, int k = 1) {
    return progress["episodes"][0]["scenes"][sc - 1]["questions"][q - 1]["steps"][k - 1];
}

// A direct run of one slot: the working folder, the touches, the frames.
struct DirectRun {
    RunResult run;
    std::vector<std::string> lines;
    std::vector<Report> plays;
    Json progress;
};

// The seed of a direct run unless it names another.
inline constexpr int kDirectSeed = 7;

inline DirectRun playDirect(const std::string& name, int sc, int q, const Touches& touches,
                            int frames, std::vector<std::string> more = {},
                            Json keys = Json::object(), bool goOn = false, int seed = kDirectSeed) {
    auto dir = gameDir(name, directKeys(1, sc, q, goOn, keys));
    touches.write(dir / "input.json");
    std::vector<std::string> args = {
        "--headless",           "--seed",  std::to_string(seed), "--frames",
        std::to_string(frames), "--input", "input.json"};
    args.insert(args.end(), more.begin(), more.end());
    // Only the question reports (not the episode's and the scene's).
    DirectRun result;
    result.run = runGame(args, dir, 120);
    result.lines = result.run.lines();
    result.plays = reports(result.lines, "play_ep1_sc" + std::to_string(sc) + "_q");
    if (std::filesystem::exists(dir / "gamestate.json")) result.progress = progress(dir);
    return result;
}

// A report's touch cell that may be any cell but must be one (not "nil,nil").
inline const std::string kAnyCell = "any cell";

// What one report must say: its label, its result ("1" or "0") and its touch
// cell ("": reported without one; kAnyCell: with some cell).
struct Reported {
    std::string label;
    std::string result;
    std::string cell;
};

// One run of a slot: its touches, the reports it makes in order (none:
// nothing is reported), and how it is played besides.
struct ScenePath {
    std::string name;
    int slot;
    Touches touches;
    int frames;
    std::vector<Reported> reports;
    std::vector<std::string> args = {}; // more arguments ("--platform", ...)
    Json keys = Json::object();         // more configuration keys
    int seed = kDirectSeed;
    // The slot decides by itself at once and is played again and again: the
    // reports come round once or more, each time the same.
    bool repeats = false;
};

// Plays the path of scene `sc` in a working folder named after both.
inline DirectRun playPath(int sc, const ScenePath& path) {
    return playDirect("sc" + std::to_string(sc) + "_" + path.name, sc, path.slot, path.touches,
                      path.frames, path.args, path.keys, false, path.seed);
}

// Whether a logged touch cell is one: "x,y" in quotes, two whole numbers.
inline bool isCell(std::string_view logged) {
    auto whole = [](std::string_view text) {
        if (!text.empty() && text.front() == '-') text.remove_prefix(1);
        return !text.empty() &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (logged.size() < 2 || logged.front() != '"' || logged.back() != '"') return false;
    logged = logged.substr(1, logged.size() - 2);
    std::size_t comma = logged.find(',');
    return comma != std::string_view::npos && whole(logged.substr(0, comma)) &&
           whole(logged.substr(comma + 1));
}

// Plays the path of scene `sc` and checks that the run ends well, warns of no
// metrics and makes just the path's reports, with their labels, results and
// touch cells. The run is returned for further checks of its progress file.
inline DirectRun expectScenePath(int sc, const ScenePath& path) {
    SCOPED_TRACE(path.name);
    DirectRun run = playPath(sc, path);
    EXPECT_EQ(run.run.status, 0) << run.run.output;
    EXPECT_EQ(countLines(run.lines, "METRICS WARNING"), 0) << run.run.output;
    const std::size_t wanted = path.reports.size();
    std::size_t checked = std::min(run.plays.size(), wanted);
    if (path.repeats && wanted > 0) {
        EXPECT_GE(run.plays.size(), wanted) << run.run.output;
        EXPECT_EQ(run.plays.size() % wanted, 0u) << run.run.output;
        checked = run.plays.size();
    } else {
        EXPECT_EQ(run.plays.size(), wanted) << run.run.output;
    }
    for (std::size_t i = 0; i < checked; ++i) {
        const Reported& want = path.reports[i % wanted];
        const Report& got = run.plays[i];
        EXPECT_EQ(got.name, "play_" + want.label);
        EXPECT_EQ(got.get("result"), want.result) << got.name;
        std::string cell = got.get(want.result == "1" ? "pass_coord" : "fail_coord");
        if (want.cell == kAnyCell)
            EXPECT_TRUE(isCell(cell)) << got.name << ": " << cell;
        else
            EXPECT_EQ(cell, want.cell.empty() ? "\"nil,nil\"" : want.cell) << got.name;
    }
    return run;
}

// The time a step has been played when a report made `delay` seconds after
// the decisive frame is recorded.
inline double spentAt(int frame, double delay) {
    return double(frame - kTimeZero) / kFps + delay;
}

// One report a path must make: its label, the step it counts for, the
// result ("1" or "0"), the touch cell (empty: reported without one) and the
// step's time spent when it was made.
struct Expect {
    std::string label;
    int step;
    std::string result;
    std::string cell;
    double spent;
};

// One path through one question: its touches and the reports it makes, in
// order (none: nothing is reported).
struct Path {
    std::string name;
    int slot;
    Touches touches;
    int frames;
    std::vector<Expect> reports;
    std::vector<std::string> args = {};
};

// Plays the path and checks its reports against the stub's log and the
// progress file: each report's step counts it once, with the time spent.
inline void expectPath(int sc, const Path& path, double tolerance = 0.04) {
    SCOPED_TRACE(path.name);
    ScenePath played{path.name, path.slot, path.touches, path.frames, {}, path.args};
    for (const Expect& expect : path.reports)
        played.reports.push_back({expect.label, expect.result, expect.cell});
    DirectRun run = expectScenePath(sc, played);
    if (run.run.status != 0 || run.plays.size() != path.reports.size()) return;
    for (const Expect& expect : path.reports) {
        Json step = progressStep(run.progress, sc, path.slot, expect.step);
        EXPECT_EQ(step[expect.result == "1" ? "totalPasses" : "totalFails"].get<int>(), 1)
            << expect.label;
        EXPECT_NEAR(step["totalTimeSpent"].get<double>(), expect.spent, tolerance) << expect.label;
    }
}

} // namespace testing_support
