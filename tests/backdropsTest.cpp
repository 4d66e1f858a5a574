// The sky and cloud backdrops.
#include "objects/clouds.h"
#include "objects/sky.h"
#include "tests/widgetsFixture.h"

namespace backdropsTest {

using namespace nimbo;

using BackdropsTest = testing_support::WidgetsTest;

TEST_F(BackdropsTest, TheSkyCoversTheScreenInSkyBlueAndIsDrawnOnlyOnALayer) {
    auto sky = newBlueSky(context);
    EXPECT_EQ(sky->getClassName(), "rect");
    EXPECT_FALSE(sky->getLayer());
    engine::Rect corners = sky->getCorners();
    EXPECT_EQ(corners.xMin, -480);
    EXPECT_EQ(corners.yMin, -320);
    EXPECT_EQ(corners.xMax, 480);
    EXPECT_EQ(corners.yMax, 320);
    engine::Color c = sky->getDrawColor();
    // Adding 0.5 before the cut to int rounds to the nearest step of 255, so a channel stored as
    // 182.9999 / 255 still reads as 183.
    EXPECT_EQ(int(c.r * 255 + 0.5), 183);
    EXPECT_EQ(int(c.g * 255 + 0.5), 227);
    EXPECT_EQ(int(c.b * 255 + 0.5), 250);
    EXPECT_EQ(c.a, 1);
    // The same query before and after setLayer goes from no prop to one, so only joining the layer
    // can have put the sky there.
    EXPECT_TRUE(layer->propsInRect({-480, -320, 480, 320}).empty());
    sky->setLayer(layer);
    EXPECT_EQ(layer->propsInRect({-480, -320, 480, 320}).size(), 1u);
}

TEST_F(BackdropsTest, CloudsDriftWrapAndStandStillWhileStopped) {
    auto clouds = newClouds(context);
    EXPECT_EQ(clouds->getClassName(), "clouds");
    const auto& props = clouds->getClouds();
    EXPECT_EQ(props[0]->getIndex(), 3);
    EXPECT_EQ(props[3]->getIndex(), 1);
    EXPECT_FALSE(props[0]->getLayer());
    clouds->setLayer(layer);
    for (const auto& cloud : props)
        EXPECT_EQ(cloud->getLayer(), layer);

    clouds->play();
    frames(1); // the drift's first run only waits
    frames(2200);
    EXPECT_DOUBLE_EQ(props[0]->getLoc().x, 600);
    // Steps of 0.15 have no exact binary form and their error adds up, hence the tolerance around
    // 130; the first cloud's steps of 0.5 are exact.
    EXPECT_NEAR(props[3]->getLoc().x, -200 + 2200 * 0.15, 1e-9);
    frames(1); // step 2201: 600.5 is beyond 600, back by 1220
    EXPECT_DOUBLE_EQ(props[0]->getLoc().x, -619.5);
    EXPECT_DOUBLE_EQ(props[0]->getLoc().y, 250);

    clouds->stop();
    frames(10);
    EXPECT_DOUBLE_EQ(props[0]->getLoc().x, -619.5);
    clouds->play();
    // Playing again begins with a waiting frame too, so two frames make one step of 0.5.
    frames(2);
    EXPECT_DOUBLE_EQ(props[0]->getLoc().x, -619);
}

TEST_F(BackdropsTest, EveryCloudWrapsByItsOwnDistanceBeyondItsLimit) {
    auto clouds = newClouds(context);
    clouds->play();
    // This spends the waiting frame before the clouds are placed; without it the single frame
    // below would move none of them.
    frames(1);
    // Each cloud just below its limit: the next step takes it over and back.
    for (std::size_t i = 0; i < 4; ++i)
        clouds->getClouds()[i]->setLoc(Clouds::kClouds[i].limit - Clouds::kClouds[i].step / 2, 0);
    // With the first cloud's numbers: 599.75 plus 0.5 is 600.25, beyond 600, and adding the wrap
    // of -1220 gives -619.75.
    frames(1);
    for (std::size_t i = 0; i < 4; ++i) {
        const Clouds::Cloud& c = Clouds::kClouds[i];
        EXPECT_DOUBLE_EQ(clouds->getClouds()[i]->getLoc().x, c.limit + c.step / 2 + c.wrap) << i;
        EXPECT_LT(clouds->getClouds()[i]->getLoc().x, -480) << i; // off the left edge
    }
}

} // namespace backdropsTest
