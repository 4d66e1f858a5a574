// The fifth scene of the first episode, each question through the real game
// headless at a fixed step, started straight at its slot: the pass and fail
// paths of every question, witnessed by the analytics report lines (the
// desktop stub's, or a simulated device's client's) and the progress file.
// Draws made at load are read from the question's console lines of a first
// run with the same seed.
#include "tests/questionRunSupport.h"

#include <sstream>

namespace episode1Scene5Test {

using namespace testing_support;

// The seed of every run of the scene: the draw runs' and the played ones'.
constexpr int kSeed = 5;

constexpr int kStart = 60; // the question is up and touchable by then

// A world point that a case taps.
struct Point {
    double x, y;
};

std::string cellOf(const Point& at) {
    return testing_support::cellOf(at.x, at.y);
}

// A run of the scene's slot with the scene's seed, on the platform, the
// automatic player off.
ScenePath scenePath(const std::string& name, int slot, const Touches& touches, int frames,
                    std::vector<Reported> reports, const std::string& platform = "osx") {
    return {name,
            slot,
            touches,
            frames,
            std::move(reports),
            {"--platform", platform},
            {{"TEST_AI", false}},
            kSeed};
}

// The number after `key` on the first line holding it.
int valueAfter(const std::vector<std::string>& lines, const std::string& key) {
    int at = findLine(lines, key);
    if (at < 0) return -1;
    const std::string& line = lines[std::size_t(at)];
    return std::stoi(line.substr(line.find(key) + key.size()));
}

// The bumper-car doors: the right count of open doors, then of those that
// closed; a wrong count at either step fails under that step's label while
// the first step's pass stays recorded.
TEST(Episode1Scene5, BumperCarDoors) {
    const double circleY = -245;
    const Point circle[4] = {{-300, circleY}, {-100, circleY}, {100, circleY}, {300, circleY}};
    DirectRun first = playPath(5, scenePath("q1draws", 1, Touches(), kStart, {}));
    int right1 = valueAfter(first.lines, "rightAnswerIndex") - 1;
    ASSERT_GE(right1, 0) << first.run.output;
    int wrong1 = (right1 + 1) % 4;
    DirectRun second =
        playPath(5, scenePath("q1draws2", 1, Touches().tap(kStart, circle[right1].x, circleY),
                              kStart + 30, {}));
    int right2 = valueAfter(second.lines, "rightAnswerIndex: ") - 1;
    ASSERT_GE(right2, 0) << second.run.output;
    int wrong2 = (right2 + 1) % 4;

    const std::string q1 = "ep1_sc5_q1-1", q2 = "ep1_sc5_q1-2";
    // A release beside the circle still counts: the number's touch area
    // reaches 30 units past it.
    const Point besideRight1{circle[right1].x + 55, circleY};
    struct Case {
        ScenePath path;
        int passes1, fails1, passes2, fails2;
    };
    const int frames = kStart + 150;
    std::vector<Case> cases = {
        {scenePath("both right", 1,
                   Touches()
                       .tap(kStart, circle[right1].x, circleY)
                       .tap(kStart + 40, circle[right2].x, circleY),
                   frames, {{q1, "1", cellOf(circle[right1])}, {q2, "1", cellOf(circle[right2])}}),
         1, 0, 1, 0},
        {scenePath("first wrong", 1, Touches().tap(kStart, circle[wrong1].x, circleY), frames,
                   {{q1, "0", cellOf(circle[wrong1])}}),
         0, 1, 0, 0},
        {scenePath("second wrong", 1,
                   Touches()
                       .tap(kStart, besideRight1.x, circleY)
                       .tap(kStart + 40, circle[wrong2].x, circleY),
                   frames, {{q1, "1", cellOf(besideRight1)}, {q2, "0", cellOf(circle[wrong2])}}),
         1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        DirectRun run = expectScenePath(5, c.path);
        SCOPED_TRACE(c.path.name);
        EXPECT_EQ(progressStep(run.progress, 5, 1, 1)["totalPasses"], c.passes1);
        EXPECT_EQ(progressStep(run.progress, 5, 1, 1)["totalFails"], c.fails1);
        EXPECT_EQ(progressStep(run.progress, 5, 1, 2)["totalPasses"], c.passes2);
        EXPECT_EQ(progressStep(run.progress, 5, 1, 2)["totalFails"], c.fails2);
    }
}

// The memory buttons: the drawn order and counts, then 3 s hands off.
TEST(Episode1Scene5, MemoryButtons) {
    DirectRun first = playPath(5, scenePath("q2draws", 2, Touches(), kStart, {}));
    const std::vector<std::string>& lines = first.lines;
    int at = findLine(lines, "CHEAT: places");
    ASSERT_GE(at, 0) << first.run.output;
    ASSERT_GE(findLine(lines, "CHEAT: Touch the "), 0);
    struct Button {
        std::string color;
        int count;
        Point at;
    };
    std::vector<Button> buttons;
    std::istringstream in(lines[std::size_t(at)].substr(lines[std::size_t(at)].find("places") + 6));
    for (Button b; in >> b.color >> b.count >> b.at.x >> b.at.y;)
        buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 4u);

    // Every asked touch in order, 10 frames apart, from `from`.
    auto sequence = [&](int from, int extraOnFirst = 0) {
        Touches taps;
        int frame = from;
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (int n = 0; n < buttons[i].count + (i == 0 ? extraOnFirst : 0); ++n, frame += 10)
                taps.tap(frame, buttons[i].at.x, buttons[i].at.y);
        return taps;
    };
    int end = kStart + 10 * 10; // after the ten touches
    // A touch beside the buttons (the top left corner) does nothing.
    Touches withBeside = sequence(kStart).tap(kStart + 5, -460, 300);
    Touches touchedInWait = sequence(kStart).tap(end + 60, buttons[2].at.x, buttons[2].at.y);

    const std::string label = "ep1_sc5_q2";
    const std::vector<ScenePath> paths = {
        scenePath("in order, then hands off", 2, withBeside, end + 240,
                  {{label, "1", cellOf(buttons[3].at)}}),
        scenePath("the first button once too often", 2, sequence(kStart, 1), end + 120,
                  {{label, "0", cellOf(buttons[0].at)}}),
        scenePath("a button touched during the wait", 2, touchedInWait, end + 240,
                  {{label, "0", cellOf(buttons[2].at)}}),
        // The pass waits the 3 s: nothing is reported before.
        scenePath("not yet three seconds", 2, sequence(kStart), end + 150, {}),
    };
    for (const ScenePath& path : paths) {
        DirectRun run = expectScenePath(5, path);
        if (path.reports.empty()) continue;
        EXPECT_EQ(progressStep(run.progress, 5,
                               2)[path.reports[0].result == "1" ? "totalPasses" : "totalFails"],
                  1)
            << path.name;
    }
}

// The monkey's balloon: one touch passes when the monkey reaches the far
// side, a second touch fails, no touch fails without coordinates.
TEST(Episode1Scene5, MonkeyBalloon) {
    // The balloon rides 150 above the monkey's group, which starts at x -300
    // and drifts 77.5 units a second from the question's start.
    auto balloonAt = [](int frame) {
        double t = (frame - 14) / 60.0;
        return Point{-300 + 77.5 * t - 8, 140};
    };
    auto tapBalloon = [&](Touches& touches, int frame) -> Touches& {
        return touches.tap(frame, balloonAt(frame).x, balloonAt(frame).y);
    };
    Touches early, late, twice;
    tapBalloon(early, 90);
    tapBalloon(late, 560);
    tapBalloon(tapBalloon(twice, 90), 150);
    const std::string label = "ep1_sc5_q3";
    const ScenePath paths[] = {
        scenePath("one early touch", 3, early, 900, {{label, "1", cellOf(balloonAt(90))}}),
        scenePath("one late touch", 3, late, 900, {{label, "1", cellOf(balloonAt(560))}}),
        scenePath("two touches", 3, twice, 900, {{label, "0", cellOf(balloonAt(150))}}),
        scenePath("no touch", 3, Touches(), 900, {{label, "0", ""}}),
    };
    for (const ScenePath& path : paths)
        expectScenePath(5, path);
}

// The apple stand: the apple, the green turtle, the pink turtle, before the
// pink turtle's animation ends.
TEST(Episode1Scene5, AppleStand) {
    const Point apple{-45, 35}, green{100, -100}, pink{100, -250};
    auto tap = [](Touches touches, int frame, const Point& at) {
        return touches.tap(frame, at.x, at.y);
    };
    const std::string label = "ep1_sc5_q4";
    Touches inOrder = tap(tap(tap(tap({}, kStart, apple), kStart + 10, apple), kStart + 20, green),
                          kStart + 40, pink);
    const ScenePath paths[] = {
        scenePath("in order", 4, inOrder, 520, {{label, "1", cellOf(pink)}}),
        scenePath("green first", 4, tap({}, kStart, green), 520, {{label, "0", cellOf(green)}}),
        scenePath("pink first", 4, tap({}, kStart, pink), 520, {{label, "0", cellOf(pink)}}),
        scenePath("no touch: the time runs out", 4, Touches(), 520, {{label, "0", ""}}),
        scenePath("the apple only: out of time", 4, tap({}, kStart, apple), 520,
                  {{label, "0", cellOf(apple)}}),
        scenePath("pink before green", 4, tap(tap({}, kStart, apple), kStart + 20, pink), 520,
                  {{label, "0", cellOf(pink)}}),
    };
    for (const ScenePath& path : paths)
        expectScenePath(5, path);
}

// The upside-down photo: the photo passes, the background (and the text on
// it) fails; a simulated device turned over fails without coordinates, while
// one lying flat or a desktop build never fails by turning.
TEST(Episode1Scene5, UpsideDownPhoto) {
    const Point photo{0, 50}, beside{-400, -260}, text{-350, -200};
    auto tap = [](const Point& at) { return Touches().tap(90, at.x, at.y); };
    const std::string label = "ep1_sc5_q5";
    const ScenePath paths[] = {
        scenePath("the photo", 5, tap(photo), 300, {{label, "1", cellOf(photo)}}),
        scenePath("beside the photo", 5, tap(beside), 300, {{label, "0", cellOf(beside)}}),
        scenePath("the question text", 5, tap(text), 300, {{label, "0", cellOf(text)}}),
        scenePath("desktop turned over", 5, tap(photo).level(20, {1, 0, 0}), 300,
                  {{label, "1", cellOf(photo)}}),
        scenePath("iPhone held upright", 5, tap(photo), 300, {{label, "1", cellOf(photo)}},
                  "iphone"),
        scenePath("iPhone turned over", 5, Touches().level(70, {1, 0, 0}), 300, {{label, "0", ""}},
                  "iphone"),
        scenePath("iPhone upside down from the start", 5, Touches().level(0, {1, 0, 0}), 300,
                  {{label, "0", ""}}, "iphone"),
        scenePath("iPhone lying flat, turned", 5, tap(photo).level(20, {0.3, 0, -0.95}), 300,
                  {{label, "1", cellOf(photo)}}, "iphone"),
        scenePath("Android turned over", 5, Touches().level(70, {-9.81, 0, 0}), 300,
                  {{label, "0", ""}}, "android"),
    };
    for (const ScenePath& path : paths)
        expectScenePath(5, path);
}

} // namespace episode1Scene5Test
