// The pager's arithmetic: which page a release goes to, the glide's speed
// limits and duration, and the damping beyond the first and last page.
#include "common/objects/pageControl.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace pageGlideTest {

using namespace nimbo;

// Pins the pageGlide functions with plain numbers, so no pager or screen has to be built. One test
// reads the target page and speed that release() gives, one checks plan()'s speed and duration
// against covered(), and one takes releaseSpeed() and dragDelta(). The figures fit pages 960 units
// apart, with page n at (n - 1) * 960.
TEST(PageGlide, ReleaseChoosesThePage) {
    struct Case {
        const char* name;
        double cameraX;
        int cursor;
        double speed;
        bool flick;
        int target;
        double speedAfter;
    };
    // A slow drag must pass 480 units: 400 is 560 back from page 2 at 960 and goes to page 1,
    // while 500 is only 460 back and stays. Those short drags also have their speed halved by the
    // 0.5; at either end the speed is kept.
    const Case cases[] = {
        {"slow drag past half a page", 500, 1, 100, false, 2, 100},
        {"slow drag short of half a page", 400, 1, 100, false, 1, 50},
        {"flick a little way", 20, 1, 300, true, 2, 300},
        {"slow drag back past half a page", 400, 2, 100, false, 1, 100},
        {"slow drag back short of half a page", 500, 2, 100, false, 2, 50},
        {"flick back a little way", 940, 2, 300, true, 1, 300},
        {"no previous page", -600, 1, 100, false, 1, 100},
        {"no next page", 2500, 3, 100, false, 3, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pageGlide::Release r = pageGlide::release(c.cameraX, c.cursor, 3, c.speed, c.flick, 0.5);
        EXPECT_EQ(r.target, c.target);
        EXPECT_DOUBLE_EQ(r.speed, c.speedAfter);
    }
}

TEST(PageGlide, PlanRaisesCapsAndTimesTheGlide) {
    const double friction = 4900;
    struct Case {
        double distance, speed;
    };
    // In turn: a speed to raise, one to cap, one already within the limits (about 2170 to 6510),
    // and no distance at all, where the limits are 1 and 3.
    for (Case c : {Case{500, 0}, Case{500, 1e9}, Case{480, 3000}, Case{0, 100}}) {
        SCOPED_TRACE(c.distance);
        pageGlide::Glide g = pageGlide::plan(c.distance, c.speed, friction, 3);
        // The root is the speed that friction stops exactly at the distance. The extra 1 keeps the
        // glide still moving on arrival, which the strict comparison with speed / friction needs.
        double least = std::sqrt(2 * c.distance * friction) + 1;
        EXPECT_GE(g.speed, least);
        EXPECT_LE(g.speed, 3 * least);
        EXPECT_GE(g.duration, 0);
        EXPECT_NEAR(pageGlide::covered(g.speed, friction, g.duration), c.distance, 1e-6);
        // The smaller root: the glide is still slowing down, not coming back.
        EXPECT_LT(g.duration, g.speed / friction);
    }
    EXPECT_DOUBLE_EQ(pageGlide::plan(500, 0, friction, 3).speed, std::sqrt(2 * 500 * friction) + 1);
    EXPECT_DOUBLE_EQ(pageGlide::plan(0, 100, friction, 3).duration, 0);
}

TEST(PageGlide, ReleaseSpeedAndEdgeDamping) {
    EXPECT_DOUBLE_EQ(pageGlide::releaseSpeed(300, 1), 300);
    EXPECT_EQ(pageGlide::releaseSpeed(10, 0), std::numeric_limits<double>::infinity());
    // No movement in no time counts as 0, where a bare division would give NaN.
    EXPECT_DOUBLE_EQ(pageGlide::releaseSpeed(0, 0), 0);

    const double third = 1.0 / 3;
    EXPECT_DOUBLE_EQ(pageGlide::dragDelta(30, -5, 1, 3, third), 10);     // left of page 1
    EXPECT_DOUBLE_EQ(pageGlide::dragDelta(30, 0, 1, 3, third), 30);      // at page 1
    EXPECT_DOUBLE_EQ(pageGlide::dragDelta(-30, 1925, 3, 3, third), -10); // right of the last
    EXPECT_DOUBLE_EQ(pageGlide::dragDelta(-30, 1925, 2, 3, third), -30); // not on the last
}

} // namespace pageGlideTest
