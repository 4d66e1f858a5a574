// The second scene of episode 1, each question played through the real game
// headless at a fixed step, straight to its slot; the desktop analytics
// stub's lines and the progress file tell what was decided, where and when.
#include "tests/questionRunSupport.h"

namespace episode1Scene2Test {

using namespace testing_support;

const char* const Q1 = "ep1_sc2_q1";
const char* const Q2 = "ep1_sc2_q2";
const char* const Q3 = "ep1_sc2_q3"; // the drop tower's first step
const char* const Q4 = "ep1_sc2_q4"; // and its second
const char* const Q5 = "ep1_sc2_q5";

// The hold button on its lectern, risen.
constexpr double HOLD_X = -220, HOLD_Y = -55;
// The stickers.
constexpr double TURTLE[] = {-260, 60}, LADYBUG[] = {0, 60}, GIRAFFE[] = {260, 60};
constexpr double DIAMOND[] = {-260, -170}, RECTANGLE[] = {0, -170}, CIRCLE[] = {260, -170};
// The drop tower: the unstrapped monkey's seat and another seat of the cart in
// place; the answer circles "3" and "1".
constexpr double SEAT[] = {25, 50}, OTHER_SEAT[] = {-140, 60};
constexpr double THREE[] = {200, -125}, ONE[] = {-150, 25};
// The drop tower's timing: the cart is in place from this frame, and the
// countdown's last tick comes in this one.
constexpr int CART_IN_PLACE = 315, LAST_TICK = 435;

Touches tap(int frame, const double* at) {
    return Touches().tap(frame, at[0], at[1]);
}

// The rising balloons: where one is at a frame (it rises from `y` to 520 in
// `seconds`, from the frame the question's first state begins).
constexpr int RISE_START = 17;
double heightAt(double y, double seconds, int frame) {
    return y + (520 - y) * double(frame - RISE_START) / kFps / seconds;
}

std::vector<Path> scene2Paths() {
    const int press = 60;
    // The hold: the eighth light is on for a release from 106 frames after
    // the press to 124 frames after it.
    auto hold = [&](int release) {
        return Touches().down(press, HOLD_X, HOLD_Y).up(release, HOLD_X, HOLD_Y);
    };
    // The balloons, touched lowest first while they rise.
    Touches inOrder;
    inOrder.tap(20, 100, heightAt(-350, 7.1, 20))
        .tap(30, -120, heightAt(-150, 6.1, 30))
        .tap(40, -380, heightAt(-80, 8.1, 40))
        .tap(50, 380, heightAt(0, 7.1, 50));
    // The starting order, too late: the blue one has passed the left orange one.
    Touches late;
    late.tap(20, 100, heightAt(-350, 7.1, 20)).tap(150, -120, heightAt(-150, 6.1, 150));
    return {
        // Hold until the top green light: a release with eight lights lit
        // passes (the ding, then 0.5 s); seven or nine fail; holding on past
        // the tenth fails on its own about 2.5 s after the press, without a point.
        {"holdEight", 1, hold(170), 300, {{Q1, 1, "1", cellOf(HOLD_X, HOLD_Y), spentAt(170, 0.5)}}},
        {"holdSeven", 1, hold(150), 300, {{Q1, 1, "0", cellOf(HOLD_X, HOLD_Y), spentAt(150, 1)}}},
        {"holdNine", 1, hold(190), 300, {{Q1, 1, "0", cellOf(HOLD_X, HOLD_Y), spentAt(190, 1)}}},
        {"holdTooLong", 1, hold(280), 350, {{Q1, 1, "0", "", spentAt(press, 2.52 + 1)}}},
        {"holdSlidOff",
         1,
         Touches().down(press, HOLD_X, HOLD_Y).move(120, 300, 200).up(170, 300, 200),
         300,
         {{Q1, 1, "1", cellOf(300, 200), spentAt(170, 0.5)}}},
        // A press while the lectern still rises counts.
        {"holdDuringTheRise",
         1,
         Touches().down(40, HOLD_X, HOLD_Y - 60).up(150, HOLD_X, HOLD_Y - 60),
         300,
         {{Q1, 1, "1", cellOf(HOLD_X, HOLD_Y - 60), spentAt(150, 0.5)}}},

        // The shapes: the characters left to right, the circle, then the
        // diamond twice (as the square and as the diamond); 0.15 s.
        {"shapesInOrder",
         2,
         tap(20, TURTLE)
             .tap(26, LADYBUG[0], LADYBUG[1])
             .tap(32, GIRAFFE[0], GIRAFFE[1])
             .tap(38, CIRCLE[0], CIRCLE[1])
             .tap(44, DIAMOND[0], DIAMOND[1])
             .tap(50, DIAMOND[0], DIAMOND[1]),
         200,
         {{Q2, 1, "1", cellOf(DIAMOND[0], DIAMOND[1]), spentAt(50, 0.15)}}},
        {"shapesTurtleTwice",
         2,
         tap(20, TURTLE).tap(26, TURTLE[0], TURTLE[1]),
         200,
         {{Q2, 1, "0", cellOf(TURTLE[0], TURTLE[1]), spentAt(26, 1)}}},
        {"shapesRectangle",
         2,
         tap(20, TURTLE)
             .tap(26, LADYBUG[0], LADYBUG[1])
             .tap(32, GIRAFFE[0], GIRAFFE[1])
             .tap(38, CIRCLE[0], CIRCLE[1])
             .tap(44, RECTANGLE[0], RECTANGLE[1]),
         200,
         {{Q2, 1, "0", cellOf(RECTANGLE[0], RECTANGLE[1]), spentAt(44, 1)}}},
        {"shapesDiamondBeforeTheCircle",
         2,
         tap(20, TURTLE)
             .tap(26, LADYBUG[0], LADYBUG[1])
             .tap(32, GIRAFFE[0], GIRAFFE[1])
             .tap(38, DIAMOND[0], DIAMOND[1]),
         200,
         {{Q2, 1, "0", cellOf(DIAMOND[0], DIAMOND[1]), spentAt(38, 1)}}},

        // The drop tower. Strapping in passes the first step only when the
        // countdown ends, with the strapping point; then "3" passes the second.
        {"towerBothSteps",
         3,
         tap(320, SEAT).tap(560, THREE[0], THREE[1]),
         700,
         {{Q3, 1, "1", cellOf(SEAT[0], SEAT[1]), spentAt(LAST_TICK, 0)},
          {Q4, 2, "1", cellOf(THREE[0], THREE[1]), spentAt(562, 0)}}},
        // A fail at the second step keeps the first step's pass.
        {"towerWrongCount",
         3,
         tap(320, SEAT).tap(560, ONE[0], ONE[1]),
         700,
         {{Q3, 1, "1", cellOf(SEAT[0], SEAT[1]), spentAt(LAST_TICK, 0)},
          {Q4, 2, "0", cellOf(ONE[0], ONE[1]), spentAt(562, 1)}}},
        // Strapped in the frame of the last tick still counts.
        {"towerStrappedAtTheLastTick",
         3,
         tap(LAST_TICK, SEAT).tap(560, THREE[0], THREE[1]),
         700,
         {{Q3, 1, "1", cellOf(SEAT[0], SEAT[1]), spentAt(LAST_TICK, 0)},
          {Q4, 2, "1", cellOf(THREE[0], THREE[1]), spentAt(562, 0)}}},
        // Once strapped, a touch on the cart does nothing.
        {"towerTouchAfterStrapping",
         3,
         tap(320, SEAT).tap(340, OTHER_SEAT[0], OTHER_SEAT[1]).tap(560, THREE[0], THREE[1]),
         700,
         {{Q3, 1, "1", cellOf(SEAT[0], SEAT[1]), spentAt(LAST_TICK, 0)},
          {Q4, 2, "1", cellOf(THREE[0], THREE[1]), spentAt(562, 0)}}},
        // Not strapped: the monkey falls out and the step fails, without a
        // point, 2.05 s after the count ends; touches before the cart has
        // arrived do nothing.
        {"towerNotStrapped",
         3,
         tap(CART_IN_PLACE - 5, SEAT),
         700,
         {{Q3, 1, "0", "", spentAt(LAST_TICK, 2.05 + 1)}}},
        {"towerWrongSeat",
         3,
         tap(CART_IN_PLACE, OTHER_SEAT),
         500,
         {{Q3, 1, "0", cellOf(OTHER_SEAT[0], OTHER_SEAT[1]), spentAt(CART_IN_PLACE, 1)}}},
        {"towerWrongSeatBeforeTheLastTick",
         3,
         tap(LAST_TICK - 1, OTHER_SEAT),
         600,
         {{Q3, 1, "0", cellOf(OTHER_SEAT[0], OTHER_SEAT[1]), spentAt(LAST_TICK - 1, 1)}}},
        // A wrong touch in the very frame of the last tick: the tick's fall
        // replaces the touch's fail.
        {"towerWrongSeatAtTheLastTick",
         3,
         tap(LAST_TICK, OTHER_SEAT),
         700,
         {{Q3, 1, "0", "", spentAt(LAST_TICK, 2.05 + 1)}}},

        // The balloons, lowest first: the win reports the right orange
        // balloon's place (world units) after 0.5 s.
        {"balloonsInOrder", 4, inOrder, 200, {{Q5, 1, "1", "\"6,1\"", spentAt(50, 0.5)}}},
        {"balloonsBlueFirst",
         4,
         Touches().tap(20, -120, heightAt(-150, 6.1, 20)),
         200,
         {{Q5, 1, "0", cellOf(-120, heightAt(-150, 6.1, 20)), spentAt(20, 1)}}},
        {"balloonsStartingOrderTooLate",
         4,
         late,
         300,
         {{Q5, 1, "0", cellOf(-120, heightAt(-150, 6.1, 150)), spentAt(150, 1)}}},
        // Untouched, the blue balloon reaches 500 first, 5.92 s into the rise.
        {"balloonsTooHigh", 4, Touches(), 500, {{Q5, 1, "0", "", spentAt(RISE_START, 5.92 + 1)}}},
    };
}

TEST(Episode1Scene2, EachQuestionsPassAndFailPaths) {
    for (const Path& path : scene2Paths())
        expectPath(2, path);
}

} // namespace episode1Scene2Test
