// The first scene of episode 1, each question played through the real game
// headless at a fixed step, straight to its slot; the desktop analytics
// stub's lines and the progress file tell what was decided, where and when.
#include "tests/questionRunSupport.h"

using namespace testing_support;

namespace {

// One path through one question: the touches, and what must be reported.
struct Path {
    const char* name;
    int slot;
    Touches touches;
    int frames;
    const char* result;        // "1" pass, "0" fail, "" nothing reported
    std::string cell;          // the reported touch cell, "" for none (NoCoord)
    double minSpent, maxSpent; // the step's time spent when it was reported
};

void expectPath(const Path& path) {
    SCOPED_TRACE(path.name);
    DirectRun run =
        playDirect(std::string("sc1_") + path.name, 1, path.slot, path.touches, path.frames);
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    EXPECT_EQ(countLines(run.lines, "METRICS WARNING"), 0);
    const std::string label = "play_ep1_sc1_q" + std::to_string(path.slot);
    if (std::string(path.result).empty()) {
        EXPECT_TRUE(run.plays.empty()) << run.plays.front().name;
        return;
    }
    ASSERT_EQ(run.plays.size(), 1u) << run.run.output;
    const Report& report = run.plays[0];
    EXPECT_EQ(report.name, label);
    EXPECT_EQ(report.get("result"), path.result);
    const std::string coord =
        report.get(std::string(path.result) == "1" ? "pass_coord" : "fail_coord");
    EXPECT_EQ(coord, path.cell.empty() ? "\"nil,nil\"" : path.cell);
    Json step = progressStep(run.progress, 1, path.slot);
    EXPECT_EQ(step[std::string(path.result) == "1" ? "totalPasses" : "totalFails"].get<int>(), 1);
    double spent = step["totalTimeSpent"].get<double>();
    EXPECT_GE(spent, path.minSpent);
    EXPECT_LE(spent, path.maxSpent);
}

// World points of the first question.
constexpr double BUTTON_X = 0, BUTTON_Y = -60;

TEST(Episode1Scene1, TheRedButton) {
    const int t = 60; // well after the question has begun
    // Its decisions: the button's release (0.1 s later reported), a touch-down
    // beside it (reported after the stamp's second).
    std::vector<Path> paths = {
        {"buttonPass", 1, Touches().tap(t, BUTTON_X, BUTTON_Y), 200, "1", cellOf(0, -60), 0.7, 1.1},
        // A press that slides off the button before its release still passes,
        // with the release point.
        {"slideOff", 1,
         Touches().down(t, BUTTON_X, BUTTON_Y).move(t + 5, 300, 200).up(t + 10, 300, 200), 200, "1",
         cellOf(300, 200), 0.8, 1.2},
        // A touch-down on the background fails at once, with the cell of the touch.
        {"background", 1, Touches().down(t, -300, 100), 200, "0", cellOf(-300, 100), 1.6, 2.1},
        // A second finger on the background while the button is held fails.
        {"secondFinger", 1, Touches().down(t, BUTTON_X, BUTTON_Y).down(t + 10, 300, 250, 1), 220,
         "0", cellOf(300, 250), 1.8, 2.3},
        // Of a fail and a win asked for between two frames, the later counts.
        {"winAfterFail", 1,
         Touches()
             .down(t, BUTTON_X, BUTTON_Y)
             .down(t + 10, -300, 100, 1)
             .up(t + 10, BUTTON_X, BUTTON_Y),
         200, "1", cellOf(0, -60), 0.8, 1.2},
        {"failAfterWin", 1,
         Touches()
             .down(t, BUTTON_X, BUTTON_Y)
             .up(t + 10, BUTTON_X, BUTTON_Y)
             .down(t + 10, -300, 100, 1),
         220, "0", cellOf(-300, 100), 1.8, 2.3},
        // The question text has no hook: a touch on it is the background's.
        {"onTheText", 1, Touches().down(t, 0, 290), 200, "0", cellOf(0, 290), 1.6, 2.1},
    };
    for (const Path& path : paths)
        expectPath(path);
}

} // namespace
