// The first scene of episode 1, each question played through the real game
// headless at a fixed step, straight to its slot; the desktop analytics
// stub's lines and the progress file tell what was decided, where and when.
#include "tests/questionRunSupport.h"

namespace episode1Scene1Test {

using namespace testing_support;

const char* const Q1 = "ep1_sc1_q1";
const char* const Q2 = "ep1_sc1_q2";
const char* const Q3 = "ep1_sc1_q3";
const char* const Q4 = "ep1_sc1_q4";
const char* const Q5 = "ep1_sc1_q5";

// World points of the touch targets.
constexpr double BUTTON_X = 0, BUTTON_Y = -60;    // the red button
constexpr double GIRL_X = 120, GIRL_Y = -132;     // the girl turtle, after the pan
constexpr double COASTER_X = 0, COASTER_Y = -256; // the green light's button
constexpr double THREE_X = -40, THREE_Y = -150;   // the "3" circle
constexpr double RED_X = 66, RED_Y = 150;         // the red balloon, beside the blue one
constexpr double COVERED_X = 10, COVERED_Y = 150; // where the blue one covers the red one

std::vector<Path> scene1Paths() {
    const int t = 60;
    return {
        // The red button: its release passes (0.1 s later), wherever the
        // finger is lifted; a touch-down beside it fails at once.
        {"buttonPass",
         1,
         Touches().tap(t, BUTTON_X, BUTTON_Y),
         200,
         {{Q1, 1, "1", cellOf(BUTTON_X, BUTTON_Y), spentAt(t + 2, 0.1)}}},
        {"buttonSlideOff",
         1,
         Touches().down(t, BUTTON_X, BUTTON_Y).move(t + 5, 300, 200).up(t + 10, 300, 200),
         200,
         {{Q1, 1, "1", cellOf(300, 200), spentAt(t + 10, 0.1)}}},
        {"buttonBackground",
         1,
         Touches().down(t, -300, 100),
         200,
         {{Q1, 1, "0", cellOf(-300, 100), spentAt(t, 1)}}},
        {"buttonOnTheText",
         1,
         Touches().down(t, 0, 290),
         200,
         {{Q1, 1, "0", cellOf(0, 290), spentAt(t, 1)}}},
        {"buttonSecondFinger",
         1,
         Touches().down(t, BUTTON_X, BUTTON_Y).down(t + 10, 300, 250, 1),
         220,
         {{Q1, 1, "0", cellOf(300, 250), spentAt(t + 10, 1)}}},
        // Of a fail and a win asked for between two frames, the later counts.
        {"buttonWinAfterFail",
         1,
         Touches()
             .down(t, BUTTON_X, BUTTON_Y)
             .down(t + 10, -300, 100, 1)
             .up(t + 10, BUTTON_X, BUTTON_Y),
         200,
         {{Q1, 1, "1", cellOf(BUTTON_X, BUTTON_Y), spentAt(t + 10, 0.1)}}},
        {"buttonFailAfterWin",
         1,
         Touches()
             .down(t, BUTTON_X, BUTTON_Y)
             .up(t + 10, BUTTON_X, BUTTON_Y)
             .down(t + 10, -300, 100, 1),
         220,
         {{Q1, 1, "0", cellOf(-300, 100), spentAt(t + 10, 1)}}},

        // The ride: the girl turtle passes (0.2 s), the others fail; nothing
        // counts before the camera's pan has ended (4 s).
        {"rideGirl",
         2,
         Touches().tap(300, GIRL_X, GIRL_Y),
         420,
         {{Q2, 1, "1", cellOf(GIRL_X, GIRL_Y), spentAt(300, 0.2)}}},
        {"rideBeforeThePan",
         2,
         Touches().tap(200, GIRL_X, GIRL_Y).tap(230, -50, -160).tap(300, GIRL_X, GIRL_Y),
         420,
         {{Q2, 1, "1", cellOf(GIRL_X, GIRL_Y), spentAt(300, 0.2)}}},
        {"rideMonkey",
         2,
         Touches().tap(300, -50, -160),
         420,
         {{Q2, 1, "0", cellOf(-50, -160), spentAt(300, 1)}}},
        {"rideLadybug",
         2,
         Touches().tap(300, -210, -195),
         420,
         {{Q2, 1, "0", cellOf(-210, -195), spentAt(300, 1)}}},
        {"rideGiraffe",
         2,
         Touches().tap(300, 300, -40),
         420,
         {{Q2, 1, "0", cellOf(300, -40), spentAt(300, 1)}}},
        {"rideBee",
         2,
         Touches().tap(300, -100, 120),
         420,
         {{Q2, 1, "0", cellOf(-100, 120), spentAt(300, 1)}}},

        // The green light: the sweep's light 1 comes on at frame 20 and each
        // step takes three frames, so lights 11 to 14 are lit from frame 50 to
        // 61. The press reports after the ride: 4 s, or 1.7 s for a late one.
        {"coasterNoLightYet",
         3,
         Touches().tap(kFirstFrame, COASTER_X, COASTER_Y),
         400,
         {{Q3, 1, "0", cellOf(COASTER_X, COASTER_Y), spentAt(kFirstFrame, 4)}}},
        {"coasterLight10",
         3,
         Touches().tap(48, COASTER_X, COASTER_Y),
         400,
         {{Q3, 1, "0", cellOf(COASTER_X, COASTER_Y), spentAt(48, 4)}}},
        {"coasterLight11",
         3,
         Touches().tap(50, COASTER_X, COASTER_Y),
         400,
         {{Q3, 1, "1", cellOf(COASTER_X, COASTER_Y), spentAt(50, 4)}}},
        {"coasterLight14",
         3,
         Touches().tap(61, COASTER_X, COASTER_Y),
         400,
         {{Q3, 1, "1", cellOf(COASTER_X, COASTER_Y), spentAt(61, 4)}}},
        {"coasterLight15",
         3,
         Touches().tap(62, COASTER_X, COASTER_Y),
         400,
         {{Q3, 1, "0", cellOf(COASTER_X, COASTER_Y), spentAt(62, 1.7)}}},

        // How many times: only "3" passes (no pause), on its release, also far from it.
        {"countThree",
         4,
         Touches().tap(t, THREE_X, THREE_Y),
         200,
         {{Q4, 1, "1", cellOf(THREE_X, THREE_Y), spentAt(t + 2, 0)}}},
        {"countOne",
         4,
         Touches().tap(t, -260, 30),
         200,
         {{Q4, 1, "0", cellOf(-260, 30), spentAt(t + 2, 1)}}},
        {"countLiftedFarAway",
         4,
         Touches().down(t, THREE_X, THREE_Y).move(t + 5, 300, 250).up(t + 10, 300, 250),
         200,
         {{Q4, 1, "1", cellOf(300, 250), spentAt(t + 10, 0)}}},
        // Multi-touch is off: a second finger on "3" while "2" is held does nothing.
        {"countSecondFinger",
         4,
         Touches()
             .down(t, 210, 70)
             .down(t + 4, THREE_X, THREE_Y, 1)
             .up(t + 6, THREE_X, THREE_Y, 1)
             .up(t + 10, 210, 70),
         220,
         {{Q4, 1, "0", cellOf(210, 70), spentAt(t + 10, 1)}}},

        // The red balloon: passes 5 s after the touch; where the blue one
        // covers it the touch is the blue one's, and the fail waits 3 s.
        {"balloonRed",
         5,
         Touches().tap(30, RED_X, RED_Y),
         420,
         {{Q5, 1, "1", cellOf(RED_X, RED_Y), spentAt(30, 5.03)}}},
        {"balloonCovered",
         5,
         Touches().tap(30, COVERED_X, COVERED_Y),
         300,
         {{Q5, 1, "0", cellOf(COVERED_X, COVERED_Y), spentAt(30, 3)}}},
        {"balloonBackground",
         5,
         Touches().tap(30, -300, -150),
         300,
         {{Q5, 1, "0", cellOf(-300, -150), spentAt(30, 3)}}},

        // The card reports nothing.
        {"card", 6, Touches().tap(t, 0, 0).tap(t + 60, -200, -100), 200, {}},
    };
}

TEST(Episode1Scene1, EachQuestionsPassAndFailPaths) {
    for (const Path& path : scene1Paths())
        expectPath(1, path);
}

// A touch anywhere on the card ends the scene; it records nothing.
TEST(Episode1Scene1, TheCardPassesOnATouchAnywhere) {
    DirectRun run = playDirect("sc1_cardGoesOn", 1, 6, Touches().tap(60, -350, -250), 200, {},
                               Json::object(), true);
    ASSERT_EQ(run.run.status, 0) << run.run.output;
    EXPECT_GE(findLine(run.lines, "apsalar event called \"pass_ep1_sc1\""), 0) << run.run.output;
    EXPECT_TRUE(run.plays.empty());
    EXPECT_EQ(progressStep(run.progress, 1, 6)["totalPasses"].get<int>(), 0);
}

// The Android exit confirmed while the fail stamp's second runs ends the
// question without a report and leaves the run.
TEST(Episode1Scene1, AbortDuringTheFailStampReportsNothing) {
    Touches touches;
    touches.down(60, -300, 100).back(70).tap(80, -150, -60); // fail; "Exit Section?" yes
    auto dir = gameDir("sc1_abort", directKeys(1, 1, 1));
    touches.write(dir / "input.json");
    RunResult run = runGame({"--headless", "--frames", "260", "--input", "input.json", "--platform",
                             "android", "--view", "960x640"},
                            dir, 120);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    // The device build's analytics client logs each event by name.
    EXPECT_EQ(findLine(lines, "\"play_ep1_sc1_q1\""), -1) << run.output;
    EXPECT_EQ(findLine(lines, "\"fail\""), -1);
    // The run was left: the direct mode starts the episode again.
    EXPECT_EQ(countLines(lines, "event called with name \"play_ep1_sc1\""), 2);
    Json step = progressStep(progress(dir), 1, 1);
    EXPECT_EQ(step["totalFails"].get<int>() + step["totalPasses"].get<int>(), 0);
}

} // namespace episode1Scene1Test
