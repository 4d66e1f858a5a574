// The fourth scene of episode 1 played through the real game headless at a
// fixed step, straight to each slot (repeated after each pass): the desktop
// analytics stub's lines and the progress file tell what was decided, under
// which label, where and when. Then the skip controls on a second visit, the
// orange's flight on a simulated device, and the scene's rules as tables.
#include "engine/geometry.h"
#include "scenes/questions/episode1/countedPresses.h"
#include "scenes/questions/episode1/rideRules.h"
#include "tests/questionRunSupport.h"

#include <cmath>
#include <numbers>

namespace episode1Scene4Test {

using namespace testing_support;
using namespace nimbo;

// ---- the counted presses: yellow (-300, 0), blue (0, 0), red (300, 0) ----

Touches presses(const std::string& colours, int from = 60) {
    Touches touches;
    int frame = from;
    for (char c : colours) {
        double x = c == 'Y' ? -300 : c == 'B' ? 0 : 300;
        touches.tap(frame, x, 0);
        frame += 10;
    }
    return touches;
}

// ---- the ride: the wheel's angle as a touch at `frame` finds it ----

// The ride's first step begins at this frame of a direct run (its wheel is
// set to 55 degrees and turns 0.15 degrees a frame, also in that frame).
constexpr int kRideStart = 14;
// The lever's place once the control box has risen (by frame 74).
constexpr double LEVER_X = -402, LEVER_Y = -156;

// `lever`: the frame of the lever's release; `right`: the frame of the
// rightmost cart's touch (0: not yet).
double wheelAngle(int frame, int lever, int right = 0) {
    if (frame <= lever) return 55 + 0.15 * (frame - 1 - (kRideStart - 1));
    double atLever = 55 + 0.15 * (lever - (kRideStart - 1));
    if (!right || frame <= right) return atLever + 0.3 * (frame - lever);
    return atLever + 0.3 * (right - lever) + 0.3 + 0.45 * (frame - right);
}

// The middle of wheel cart `i`'s picture at the angle: its hook on the wheel
// (170 from the hub, the wheel at scale 1.2) and the picture hanging below.
engine::Vec2 cartAt(int i, double angle) {
    double a = (angle + 60 * i) * std::numbers::pi / 180;
    return {204 * std::cos(a), -50 + 204 * std::sin(a) - 55 * 0.75 * 1.2};
}

// The lever pulled down to the maximum and released at `release`.
Touches& pullLever(Touches& touches, int from, int release) {
    touches.down(from, LEVER_X, LEVER_Y)
        .move(from + 2, LEVER_X, LEVER_Y - 15)
        .move(from + 4, LEVER_X, LEVER_Y - 30)
        .move(from + 6, LEVER_X, LEVER_Y - 45)
        .up(release, LEVER_X, LEVER_Y - 45);
    return touches;
}

Touches rideTouches(int rightFrame, int rightCart, int thirdFrame, std::optional<int> thirdCart) {
    Touches touches;
    pullLever(touches, 80, 88);
    engine::Vec2 right = cartAt(rightCart, wheelAngle(rightFrame, 88));
    touches.tap(rightFrame, right.x, right.y);
    if (thirdFrame) {
        engine::Vec2 third = thirdCart ? cartAt(*thirdCart, wheelAngle(thirdFrame, 88, rightFrame))
                                       : engine::Vec2{-420, -270};
        touches.tap(thirdFrame, third.x, third.y);
    }
    return touches;
}

TEST(Episode1Scene4, TheCountedPresses) {
    const std::string label = "ep1_sc4_q1";
    std::vector<ScenePath> paths = {
        // Any order of two yellows and two blues with red fourth; the fifth release passes.
        {"YBYRB", 1, presses("YBYRB"), 200, {{label, "1", cellOf(0, 0)}}},
        {"BYBRY", 1, presses("BYBRY"), 200, {{label, "1", cellOf(-300, 0)}}},
        // Four presses without red fourth fail at the fourth press.
        {"YYBB", 1, presses("YYBB"), 220, {{label, "0", cellOf(0, 0)}}},
        // Red anywhere but fourth fails at once.
        {"R", 1, presses("R"), 150, {{label, "0", cellOf(300, 0)}}},
        {"YYBRR", 1, presses("YYBRR"), 220, {{label, "0", cellOf(300, 0)}}},
        // A third yellow or blue fails at once.
        {"YYY", 1, presses("YYY"), 200, {{label, "0", cellOf(-300, 0)}}},
        {"BBB", 1, presses("BBB"), 200, {{label, "0", cellOf(0, 0)}}},
        // Touches beside the buttons do nothing.
        {"beside", 1, Touches().tap(60, 0, -200).tap(70, -150, 0), 200, {}},
    };
    for (const ScenePath& path : paths) {
        DirectRun run = expectScenePath(4, path);
        if (path.reports.empty()) continue;
        Json step = progressStep(run.progress, 4, 1);
        bool pass = std::string(path.reports[0].result) == "1";
        EXPECT_EQ(step[pass ? "totalPasses" : "totalFails"].get<int>(), 1) << path.name;
    }
}

TEST(Episode1Scene4, TheBirdsOnTheFerrisWheel) {
    const std::string label = "ep1_sc4_q2";
    // The counting begins 12 s after the question (frame 14 + 720).
    std::vector<ScenePath> paths = {
        // Answering 5 passes after the closing turn; a touch at the circles'
        // place or at the skip control's before the counting does nothing.
        {"five",
         3,
         Touches().tap(100, 100, 125).tap(120, 420, -275).tap(760, 100, 125),
         900,
         {{label, "1", cellOf(100, 125)}}},
        {"four", 3, Touches().tap(760, -100, 125), 900, {{label, "0", cellOf(-100, 125)}}},
    };
    for (const ScenePath& path : paths) {
        DirectRun run = expectScenePath(4, path);
        Json step = progressStep(run.progress, 4, 3);
        double spent = step["totalTimeSpent"].get<double>();
        // The answer comes 12.5 s in; the pass waits 0.1 s and the 1-s closing
        // turn, the fail the stamp's second.
        EXPECT_GE(spent, 13.3) << path.name;
        EXPECT_LE(spent, 13.8) << path.name;
        EXPECT_TRUE(run.progress["showSkipButton"][label].get<bool>());
    }
}

TEST(Episode1Scene4, TheRideInThreeSteps) {
    const std::string q3 = "ep1_sc4_q3", q41 = "ep1_sc4_q4-1", q42 = "ep1_sc4_q4-2";
    // The rightmost cart at frame 100 is cart 6 (sprite 3); cart 1 is not.
    std::vector<ScenePath> paths = {
        {"allThree",
         4,
         rideTouches(100, 5, 120, std::nullopt),
         200,
         {{q3, "1", cellOf(LEVER_X, LEVER_Y - 45)},
          {q41, "1", cellOf(cartAt(5, wheelAngle(100, 88)).x, cartAt(5, wheelAngle(100, 88)).y)},
          {q42, "1", cellOf(-420, -270)}}},
        // Touching the lever and letting go without pulling it fails.
        {"leverNotPulled",
         4,
         Touches().tap(80, LEVER_X, LEVER_Y),
         200,
         {{q3, "0", cellOf(LEVER_X, LEVER_Y)}}},
        // Pushed up it stops below its upper bound and fails on release.
        {"leverUp",
         4,
         Touches()
             .down(80, LEVER_X, LEVER_Y)
             .move(82, LEVER_X, LEVER_Y + 100)
             .move(84, LEVER_X, LEVER_Y + 200)
             .up(86, LEVER_X, LEVER_Y + 200),
         200,
         {{q3, "0", cellOf(LEVER_X, LEVER_Y + 200)}}},
        // Released at 50 exactly it is at the maximum.
        {"leverAt50",
         4,
         Touches()
             .down(80, LEVER_X, LEVER_Y)
             .move(82, LEVER_X, LEVER_Y - 24)
             .up(84, LEVER_X, LEVER_Y - 24),
         200,
         {{q3, "1", cellOf(LEVER_X, LEVER_Y - 24)}}},
        // A cart that is not rightmost fails the second step.
        {"notRightmost",
         4,
         rideTouches(100, 0, 0, std::nullopt),
         200,
         {{q3, "1", cellOf(LEVER_X, LEVER_Y - 45)},
          {q41, "0", cellOf(cartAt(0, wheelAngle(100, 88)).x, cartAt(0, wheelAngle(100, 88)).y)}}},
        // In the third step every wheel cart fails.
        {"wheelCartLast",
         4,
         rideTouches(100, 5, 120, 0),
         240,
         {{q3, "1", cellOf(LEVER_X, LEVER_Y - 45)},
          {q41, "1", cellOf(cartAt(5, wheelAngle(100, 88)).x, cartAt(5, wheelAngle(100, 88)).y)},
          {q42, "0",
           cellOf(cartAt(0, wheelAngle(120, 88, 100)).x, cartAt(0, wheelAngle(120, 88, 100)).y)}}},
    };
    // The cart on the ground in the second step fails under the second step's label.
    Touches ground;
    pullLever(ground, 80, 88).tap(100, -420, -270);
    paths.push_back({"groundTooSoon",
                     4,
                     ground,
                     200,
                     {{q3, "1", cellOf(LEVER_X, LEVER_Y - 45)}, {q41, "0", cellOf(-420, -270)}}});
    for (const ScenePath& path : paths) {
        DirectRun run = expectScenePath(4, path);
        // Each report counts for its own step; earlier passes stay recorded.
        for (std::size_t k = 0; k < path.reports.size(); ++k) {
            Json step = progressStep(run.progress, 4, 4, int(k) + 1);
            bool pass = std::string(path.reports[k].result) == "1";
            EXPECT_EQ(step[pass ? "totalPasses" : "totalFails"].get<int>(), 1)
                << path.name << " step " << k + 1;
        }
    }
}

TEST(Episode1Scene4, BlueGreenOrange) {
    const std::string label = "ep1_sc4_q5";
    std::vector<ScenePath> paths = {
        // Off a device the uncovered orange stays where it was.
        {"inOrder",
         5,
         Touches().tap(60, 230, 30).tap(200, 0, 30).tap(300, 230, 20),
         400,
         {{label, "1", cellOf(230, 20)}}},
        {"largerBlue", 5, Touches().tap(60, -230, 30), 200, {{label, "0", cellOf(-230, 30)}}},
        {"greenFirst", 5, Touches().tap(60, 0, 30), 200, {{label, "0", cellOf(0, 30)}}},
        {"orangeBeforeGreen",
         5,
         Touches().tap(60, 230, 30).tap(100, 230, 20),
         250,
         {{label, "0", cellOf(230, 20)}}},
    };
    for (const ScenePath& path : paths)
        expectScenePath(4, path);
}

// On a device the orange flies off once the small blue has popped: the green
// and the orange must be popped before it has risen past 350.
TEST(Episode1Scene4, TheOrangeFliesOffOnADevice) {
    const std::string label = "ep1_sc4_q5";
    struct DevicePath {
        ScenePath path;
        double minSpent, maxSpent;
    };
    const std::vector<std::string> iphone = {"--platform", "iphone"};
    std::vector<DevicePath> paths = {
        // Quick: green 3 frames after the small blue, the orange 3 later,
        // where its flight has taken it by then.
        {{"device_quick",
          5,
          Touches().tap(60, 230, 30).tap(63, 0, 30).tap(66, 230, 70),
          400,
          {{label, "1", cellOf(230, 70)}},
          iphone},
         0.8,
         1.3},
        // Too slow: it escapes and the question fails without a touch.
        {{"device_tooSlow", 5, Touches().tap(60, 230, 30), 400, {{label, "0", ""}}, iphone},
         2.2,
         2.8},
        // The same touches that pass on the desktop come too late here.
        {{"device_desktopPace",
          5,
          Touches().tap(60, 230, 30).tap(200, 0, 30).tap(300, 230, 20),
          400,
          {{label, "0", ""}},
          iphone},
         2.2,
         2.8},
    };
    for (const DevicePath& device : paths) {
        DirectRun run = expectScenePath(4, device.path);
        if (run.run.status != 0) continue;
        SCOPED_TRACE(device.path.name);
        Json step = progressStep(run.progress, 4, 5);
        const std::string record =
            device.path.reports[0].result == "1" ? "totalPasses" : "totalFails";
        EXPECT_EQ(step[record].get<int>(), 1);
        EXPECT_EQ(step["totalPasses"].get<int>() + step["totalFails"].get<int>(), 1);
        double spent = step["totalTimeSpent"].get<double>();
        EXPECT_GE(spent, device.minSpent);
        EXPECT_LE(spent, device.maxSpent);
    }
}

// The skip controls are offered from the second visit on: the hint card's
// and the ferris wheel's.
TEST(Episode1Scene4, SkipControlsOnASecondVisit) {
    {
        // The card: the first visit shows no control (a touch at its place does
        // nothing) and passes after 4 s without a report; on the second the
        // control passes at once, and so it does on the third, well within 4 s.
        Touches touches = Touches().tap(60, 420, -275).tap(300, 420, -275).tap(330, 420, -275);
        DirectRun run = playDirect("sc4_skipHint", 4, 2, touches, 400);
        ASSERT_EQ(run.run.status, 0) << run.run.output;
        EXPECT_TRUE(run.plays.empty());
        std::vector<Report> skips = reports(run.lines, "skip");
        ASSERT_EQ(skips.size(), 2u) << run.run.output;
        EXPECT_EQ(skips[0].get("label"), "\"balloon-hint\"");
        EXPECT_TRUE(run.progress["showSkipButton"]["balloon-hint"].get<bool>());
    }
    {
        // The wheel: after a first visit of the full wait, the second visit's
        // control jumps to the counting, where 5 passes at once.
        Touches touches = Touches().tap(760, 100, 125).tap(900, 420, -275).tap(920, 100, 125);
        DirectRun run = playDirect("sc4_skipWheel", 4, 3, touches, 1100);
        ASSERT_EQ(run.run.status, 0) << run.run.output;
        std::vector<Report> skips = reports(run.lines, "skip");
        ASSERT_EQ(skips.size(), 1u) << run.run.output;
        EXPECT_EQ(skips[0].get("label"), "\"ep1_sc4_q2\"");
        ASSERT_EQ(run.plays.size(), 2u) << run.run.output;
        for (const Report& play : run.plays) {
            EXPECT_EQ(play.name, "play_ep1_sc4_q2");
            EXPECT_EQ(play.get("result"), "1");
            EXPECT_EQ(play.get("pass_coord"), cellOf(100, 125));
        }
        Json step = progressStep(run.progress, 4, 3);
        EXPECT_EQ(step["totalPasses"].get<int>(), 2);
        // The first pass took the 12-s wait, the second well under 3 s.
        EXPECT_LE(step["totalTimeSpent"].get<double>(), 13.8 + 3);
    }
}

TEST(Episode1Scene4, CountedPressRule) {
    struct Case {
        const char* presses;
        int failsAt; // 1-based press that fails, 0: none
    };
    const Case cases[] = {
        {"YBYRB", 0}, {"YYBRB", 0}, {"BBYRY", 0}, {"BYBRY", 0}, {"YYBB", 4},
        {"R", 1},     {"YR", 2},    {"YYR", 3},   {"YYY", 3},   {"BBB", 3},
        {"YBYB", 4},  {"YYBRR", 5}, {"YYBRY", 5}, {"YBRY", 3},
    };
    for (const Case& c : cases) {
        PressCount count;
        int failed = 0;
        for (int i = 0; c.presses[i] && !failed; ++i) {
            char p = c.presses[i];
            PressColor color = p == 'Y'   ? PressColor::Yellow
                               : p == 'B' ? PressColor::Blue
                                          : PressColor::Red;
            if (count.press(color) == PressVerdict::Fail) failed = i + 1;
        }
        EXPECT_EQ(failed, c.failsAt) << c.presses;
    }
    // The test player's sequence is a passing one.
    PressCount count;
    for (int total = 0; total < kPassingPresses; ++total)
        EXPECT_EQ(count.press(nextRightPress(total)), PressVerdict::Go) << total;
}

TEST(Episode1Scene4, LeverAndRightmostRules) {
    struct Move {
        double height, dy, after;
    };
    const Move moves[] = {
        {74, -24, 50},  {74, -46, 28}, {74, -47, 74},     {74, 115, 189}, {74, 116, 74},
        {28, -1.5, 28}, {189, 1, 189}, {189, 0.5, 189.5}, {50, 0, 50},
    };
    for (const Move& m : moves)
        EXPECT_DOUBLE_EQ(leverAfterMove(m.height, m.dy), m.after) << m.height << " " << m.dy;
    EXPECT_TRUE(leverAtMaximum(50));
    EXPECT_TRUE(leverAtMaximum(27.5));
    EXPECT_FALSE(leverAtMaximum(50.01));

    using V = std::vector<std::size_t>;
    struct Carts {
        std::vector<double> xs;
        V rightmost;
    };
    const Carts carts[] = {
        {{0, 204, 100, -204, -100, 50}, V{1}},
        // Two carts level at the right both count, also through rounding.
        {{176.669, 176.669, 0, -176.669, -176.669, 0}, V{0, 1}},
        {{176.66918, 176.66918 + 1e-9, 0, -176.7, -176.7, 0}, V{0, 1}},
        {{176.6, 176.7, 0, -176.7, -176.6, 0}, V{1}},
    };
    for (const Carts& c : carts)
        EXPECT_EQ(rightmostCarts(c.xs), c.rightmost);
    // Around a whole turn of the six carts there is always one rightmost, at
    // most two, and the rightmost lies within 30 degrees of the right.
    for (double angle = 0; angle < 360; angle += 0.15) {
        std::vector<double> xs;
        for (int i = 0; i < 6; ++i)
            xs.push_back(std::cos((angle + 60 * i) * std::numbers::pi / 180));
        V found = rightmostCarts(xs);
        ASSERT_GE(found.size(), 1u);
        ASSERT_LE(found.size(), 2u);
        for (std::size_t i : found)
            EXPECT_GE(xs[i], std::cos(std::numbers::pi / 6) - 1e-9) << angle;
    }
}

} // namespace episode1Scene4Test
