// The fifth scene of the first episode, each question through the real game
// headless at a fixed step, started straight at its slot: the pass and fail
// paths of every question, witnessed by the desktop analytics stub's report
// lines and the progress file. Draws made at load are read from the
// question's console lines of a first run with the same seed.
#include "tests/gameRunSupport.h"

#include <sstream>

namespace episode1Scene5Test {

using namespace testing_support;

constexpr int kSeed = 5;

// One timed input: a tap (down, release two frames later) at a world point,
// or a level-sensor reading.
struct Input {
    int frame;
    double x = 0, y = 0;
    std::optional<std::array<double, 3>> level = std::nullopt;
};

std::filesystem::path sceneDir(const std::string& name, int slot) {
    Json target = {{"ep", 1}, {"sc", 5}, {"q", slot}, {"continue", false}};
    return gameDir(name, {{"DIRECT_TO_QUESTION", true},
                          {"DIRECT_TO_QUESTION_TARGET", target},
                          {"ENABLE_APSALAR_LOGS", true},
                          {"TEST_LOAD_RANDOM_WALK", false},
                          {"TEST_AI", false}});
}

RunResult playSlot(const std::filesystem::path& dir, const std::vector<Input>& inputs, int frames,
                   const std::string& platform = "osx") {
    Touches touches;
    for (const Input& in : inputs) {
        if (in.level)
            touches.level(in.frame, *in.level);
        else
            touches.tap(in.frame, in.x, in.y);
    }
    touches.write(dir / "input.json");
    return runGame({"--headless", "--frames", std::to_string(frames), "--seed",
                    std::to_string(kSeed), "--platform", platform, "--input", "input.json"},
                   dir, 120);
}

// A question report of the stub: its result and its touch cell ("nil,nil"
// for a report without coordinates).
struct Report {
    int result = -1;
    std::string coord;
};

std::vector<Report> reports(const std::vector<std::string>& lines, const std::string& label) {
    std::vector<Report> found;
    // The desktop stub logs "apsalar event called", a device's queue "event
    // called with name"; both name the event in quotes.
    std::string head = "\"play_" + label + "\"";
    for (int at = findLine(lines, head); at >= 0; at = findLine(lines, head, at + 1)) {
        if (lines[std::size_t(at)].find("called") == std::string::npos) continue;
        Report r;
        for (int i = at + 1; i < int(lines.size()) && i < at + 10; ++i) {
            const std::string& line = lines[std::size_t(i)];
            if (line.find("called") != std::string::npos) break;
            if (auto p = line.find("result = ");
                p != std::string::npos && line.find("first_result") == std::string::npos)
                r.result = std::stoi(line.substr(p + 9));
            if (auto p = line.find("_coord = \""); p != std::string::npos)
                r.coord = line.substr(p + 10, line.rfind('"') - p - 10);
        }
        found.push_back(r);
    }
    return found;
}

// The number after `key` on the first line holding it.
int valueAfter(const std::vector<std::string>& lines, const std::string& key) {
    int at = findLine(lines, key);
    if (at < 0) return -1;
    const std::string& line = lines[std::size_t(at)];
    return std::stoi(line.substr(line.find(key) + key.size()));
}

const Json& stepOf(const Json& progress, int slot, int step) {
    return progress["episodes"][0]["scenes"][4]["questions"][slot - 1]["steps"][step - 1];
}

struct Expect {
    std::string label;
    int result;
    bool withCoord;
};

void checkReports(const RunResult& run, const std::vector<Expect>& expected) {
    auto lines = run.lines();
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.label);
        auto found = reports(lines, e.label);
        ASSERT_EQ(found.size(), 1u) << run.output;
        EXPECT_EQ(found[0].result, e.result);
        if (e.withCoord)
            EXPECT_NE(found[0].coord, "nil,nil");
        else
            EXPECT_EQ(found[0].coord, "nil,nil");
        EXPECT_EQ(countLines(lines, "METRICS WARNING"), 0);
    }
}

constexpr int kStart = 60; // the question is up and touchable by then

// The bumper-car doors: the right count of open doors, then of those that
// closed; a wrong count at either step fails under that step's label while
// the first step's pass stays recorded.
TEST(Episode1Scene5, BumperCarDoors) {
    const double circleX[4] = {-300, -100, 100, 300};
    const double circleY = -245;
    auto draws = sceneDir("sc5q1draws", 1);
    auto first = playSlot(draws, {}, kStart);
    int right1 = valueAfter(first.lines(), "rightAnswerIndex") - 1;
    ASSERT_GE(right1, 0) << first.output;
    int wrong1 = (right1 + 1) % 4;
    auto second = playSlot(draws, {{kStart, circleX[right1], circleY}}, kStart + 30);
    int right2 = valueAfter(second.lines(), "rightAnswerIndex: ") - 1;
    ASSERT_GE(right2, 0) << second.output;
    int wrong2 = (right2 + 1) % 4;

    struct Case {
        std::string name;
        std::vector<Input> taps;
        std::vector<Expect> reports;
        int passes1, fails1, passes2, fails2;
    };
    std::vector<Case> cases = {
        {"both right",
         {{kStart, circleX[right1], circleY}, {kStart + 40, circleX[right2], circleY}},
         {{"ep1_sc5_q1-1", 1, true}, {"ep1_sc5_q1-2", 1, true}},
         1,
         0,
         1,
         0},
        {"first wrong",
         {{kStart, circleX[wrong1], circleY}},
         {{"ep1_sc5_q1-1", 0, true}},
         0,
         1,
         0,
         0},
        // A release beside the circle still counts: the number's touch area
        // reaches 30 units past it.
        {"second wrong",
         {{kStart, circleX[right1] + 55, circleY}, {kStart + 40, circleX[wrong2], circleY}},
         {{"ep1_sc5_q1-1", 1, true}, {"ep1_sc5_q1-2", 0, true}},
         1,
         0,
         0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = sceneDir("sc5q1", 1);
        RunResult run = playSlot(dir, c.taps, kStart + 150);
        ASSERT_EQ(run.status, 0) << run.output;
        checkReports(run, c.reports);
        Json saved = progress(dir);
        EXPECT_EQ(stepOf(saved, 1, 1)["totalPasses"], c.passes1);
        EXPECT_EQ(stepOf(saved, 1, 1)["totalFails"], c.fails1);
        EXPECT_EQ(stepOf(saved, 1, 2)["totalPasses"], c.passes2);
        EXPECT_EQ(stepOf(saved, 1, 2)["totalFails"], c.fails2);
    }
}

// The memory buttons: the drawn order and counts, then 3 s hands off.
TEST(Episode1Scene5, MemoryButtons) {
    auto draws = sceneDir("sc5q2draws", 2);
    auto first = playSlot(draws, {}, kStart);
    auto lines = first.lines();
    int at = findLine(lines, "CHEAT: places");
    ASSERT_GE(at, 0) << first.output;
    ASSERT_GE(findLine(lines, "CHEAT: Touch the "), 0);
    struct Button {
        std::string color;
        int count;
        double x, y;
    };
    std::vector<Button> buttons;
    std::istringstream in(lines[std::size_t(at)].substr(lines[std::size_t(at)].find("places") + 6));
    for (Button b; in >> b.color >> b.count >> b.x >> b.y;)
        buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 4u);

    // Every asked touch in order, 10 frames apart, from `from`.
    auto sequence = [&](int from, int extraOnFirst = 0) {
        std::vector<Input> taps;
        int frame = from;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (int n = 0; n < buttons[i].count + (i == 0 ? extraOnFirst : 0); ++n, frame += 10)
                taps.push_back({frame, buttons[i].x, buttons[i].y});
        return taps;
    };
    int end = kStart + 10 * 10; // after the ten touches
    auto withBeside = sequence(kStart);
    // A touch beside the buttons (the top left corner) does nothing.
    withBeside.push_back({kStart + 5, -460, 300});
    auto touchedInWait = sequence(kStart);
    touchedInWait.push_back({end + 60, buttons[2].x, buttons[2].y});

    struct Case {
        std::string name;
        std::vector<Input> taps;
        int frames;
        int result;
    };
    std::vector<Case> cases = {
        {"in order, then hands off", withBeside, end + 240, 1},
        {"the first button once too often", sequence(kStart, 1), end + 120, 0},
        {"a button touched during the wait", touchedInWait, end + 240, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = sceneDir("sc5q2", 2);
        RunResult run = playSlot(dir, c.taps, c.frames);
        ASSERT_EQ(run.status, 0) << run.output;
        checkReports(run, {{"ep1_sc5_q2", c.result, true}});
        EXPECT_EQ(stepOf(progress(dir), 2, 1)[c.result ? "totalPasses" : "totalFails"], 1);
    }
    // The pass waits the 3 s: nothing is reported before.
    auto dir = sceneDir("sc5q2early", 2);
    RunResult run = playSlot(dir, sequence(kStart), end + 150);
    EXPECT_TRUE(reports(run.lines(), "ep1_sc5_q2").empty()) << run.output;
}

// The monkey's balloon: one touch passes when the monkey reaches the far
// side, a second touch fails, no touch fails without coordinates.
TEST(Episode1Scene5, MonkeyBalloon) {
    // The balloon rides 150 above the monkey's group, which starts at x -300
    // and drifts 77.5 units a second from the question's start.
    auto balloonAt = [](int frame) {
        double t = (frame - 14) / 60.0;
        return Input{frame, -300 + 77.5 * t - 8, 140};
    };
    struct Case {
        std::string name;
        std::vector<Input> taps;
        int result;
        bool withCoord;
    };
    std::vector<Case> cases = {
        {"one early touch", {balloonAt(90)}, 1, true},
        {"one late touch", {balloonAt(560)}, 1, true},
        {"two touches", {balloonAt(90), balloonAt(150)}, 0, true},
        {"no touch", {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = sceneDir("sc5q3", 3);
        RunResult run = playSlot(dir, c.taps, 900);
        ASSERT_EQ(run.status, 0) << run.output;
        checkReports(run, {{"ep1_sc5_q3", c.result, c.withCoord}});
    }
}

// The apple stand: the apple, the green turtle, the pink turtle, before the
// pink turtle's animation ends.
TEST(Episode1Scene5, AppleStand) {
    const Input apple{0, -45, 35}, green{0, 100, -100}, pink{0, 100, -250};
    auto at = [](Input in, int frame) {
        in.frame = frame;
        return in;
    };
    struct Case {
        std::string name;
        std::vector<Input> taps;
        int result;
        bool withCoord;
    };
    std::vector<Case> cases = {
        {"in order",
         {at(apple, kStart), at(apple, kStart + 10), at(green, kStart + 20), at(pink, kStart + 40)},
         1,
         true},
        {"green first", {at(green, kStart)}, 0, true},
        {"pink first", {at(pink, kStart)}, 0, true},
        {"no touch: the time runs out", {}, 0, false},
        {"the apple only: out of time", {at(apple, kStart)}, 0, true},
        {"pink before green", {at(apple, kStart), at(pink, kStart + 20)}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = sceneDir("sc5q4", 4);
        RunResult run = playSlot(dir, c.taps, 520);
        ASSERT_EQ(run.status, 0) << run.output;
        checkReports(run, {{"ep1_sc5_q4", c.result, c.withCoord}});
    }
}

// The upside-down photo: the photo passes, the background (and the text on
// it) fails; a simulated device turned over fails without coordinates, while
// one lying flat or a desktop build never fails by turning.
TEST(Episode1Scene5, UpsideDownPhoto) {
    const Input photo{90, 0, 50}, beside{90, -400, -260}, text{90, -350, -200};
    using Level = std::array<double, 3>;
    struct Case {
        std::string name;
        std::string platform;
        std::vector<Input> inputs;
        int result;
        bool withCoord;
    };
    std::vector<Case> cases = {
        {"the photo", "osx", {photo}, 1, true},
        {"beside the photo", "osx", {beside}, 0, true},
        {"the question text", "osx", {text}, 0, true},
        {"desktop turned over", "osx", {{20, 0, 0, Level{1, 0, 0}}, photo}, 1, true},
        {"iPhone held upright", "iphone", {photo}, 1, true},
        {"iPhone turned over", "iphone", {{70, 0, 0, Level{1, 0, 0}}}, 0, false},
        {"iPhone upside down from the start", "iphone", {{0, 0, 0, Level{1, 0, 0}}}, 0, false},
        {"iPhone lying flat, turned", "iphone", {{20, 0, 0, Level{0.3, 0, -0.95}}, photo}, 1, true},
        {"Android turned over", "android", {{70, 0, 0, Level{-9.81, 0, 0}}}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = sceneDir("sc5q5", 5);
        RunResult run = playSlot(dir, c.inputs, 300, c.platform);
        ASSERT_EQ(run.status, 0) << run.output;
        checkReports(run, {{"ep1_sc5_q5", c.result, c.withCoord}});
    }
}

} // namespace episode1Scene5Test
