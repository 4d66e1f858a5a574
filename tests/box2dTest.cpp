// The physics world of a screen: bodies made by the world, stepped by the
// frame loop, dragged with the finger, and gone with their context.
#include "common/objects/box2d.h"
#include "tests/displayObjectsFixture.h"

namespace box2dTest {

using namespace nimbo;

class Box2DTest : public testing_support::DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        safe::require("common.objects.box2d");
        context = contextMgr.newContext();
        world = newBox2DWorld(context);
    }
    std::shared_ptr<Box2DWorld> world;
};

TEST_F(Box2DTest, AFallingBodyComesToRestOnAStaticEdge) {
    world->setUnitsToMeters(0.01);
    world->setGravity(0, -980);
    auto ground = world->newStaticBody();
    auto edge = ground->addEdge(-400, -250, 400, -250);
    EXPECT_EQ(edge->getBody(), ground);
    auto box = world->newDynamicBody();
    box->addRect(100, 100);
    box->setLoc(0, 200);
    box->setRot(0);

    frames(60);
    EXPECT_LT(box->getLoc().second, 150); // falling
    frames(240);
    auto [x, y] = box->getLoc();
    EXPECT_NEAR(y, -200, 2); // resting on the edge: its half height above it
    EXPECT_NEAR(x, 0, 1e-3);
    EXPECT_NEAR(box->getRot(), 0, 1e-3);
    EXPECT_FALSE(box->engineBody()->awake());
    frames(30);
    EXPECT_EQ(box->getLoc().second, y); // and stays there
}

TEST_F(Box2DTest, ADestroyedBodyLeavesTheWorld) {
    world->setUnitsToMeters(0.01);
    world->setGravity(0, -980);
    world->newStaticBody()->addEdge(-400, -250, 400, -250);
    auto lower = world->newDynamicBody();
    lower->addRect(100, 100);
    lower->setLoc(0, -200); // resting on the edge
    auto upper = world->newDynamicBody();
    upper->addRect(100, 100);
    upper->setLoc(0, 0);
    lower->destroy();
    EXPECT_EQ(world->engineWorld()->bodies().size(), 2u);
    EXPECT_EQ(world->engineWorld()->outlines().size(), 2u); // the edge and the upper box
    frames(300);
    EXPECT_NEAR(upper->getLoc().second, -200, 2) << "falls through where the lower box was";
    lower->destroy(); // a second time does nothing
}

TEST_F(Box2DTest, BodiesMoveTurnAndFollowADrag) {
    auto body = world->newKinematicBody();
    EXPECT_EQ(body->getClassName(), "box2d body");
    EXPECT_EQ(world->getClassName(), "box2d world");
    body->setLoc(10, 20);
    body->addLoc(5, -5);
    body->setRot(30);
    body->addRot(15);
    EXPECT_NEAR(body->getLoc().first, 15, 1e-4);
    EXPECT_NEAR(body->getLoc().second, 15, 1e-4);
    EXPECT_NEAR(body->getRot(), 45, 1e-4);

    body->dragDown(100, 100);
    body->dragMove(130, 80); // window y grows downward: up by 20
    body->dragUp(130, 80);
    body->dragMove(500, 500); // no drag under way
    EXPECT_NEAR(body->getLoc().first, 45, 1e-4);
    EXPECT_NEAR(body->getLoc().second, 35, 1e-4);
    EXPECT_NEAR(body->getRot(), 45, 1e-4);

    EXPECT_EQ(body->addCircle(0, 0, 5)->getBody(), body);
    EXPECT_EQ(body->addEdges({0, 0, 10, 0, 10, 10}).size(), 2u);
    EXPECT_EQ(body->addPolygon({0, 0, 10, 0, 0, 10})->getBody(), body);
    EXPECT_EQ(body->getFixtures().size(), 4u);
}

TEST_F(Box2DTest, ADebugLayerOutlinesTheFixtures) {
    auto layer = newLayer(context);
    auto body = world->newStaticBody();
    body->addRect(100, 50);
    world->setDebugLayer(layer);
    ASSERT_EQ(layer->engineLayer().size(), 1u);
    auto outlines = world->engineWorld()->outlines();
    ASSERT_EQ(outlines.size(), 1u);
    EXPECT_EQ(outlines[0].points.size(), 4u);
    world->setDebugLayer(nullptr);
    EXPECT_EQ(layer->engineLayer().size(), 0u);
}

TEST_F(Box2DTest, EmptyingTheContextEndsTheWorldAndItsBodies) {
    auto body = world->newDynamicBody();
    body->addRect(-10, -10, 10, 10);
    EXPECT_EQ(context->objectCount(), 1u); // the world only
    context->destroyObjects();
    EXPECT_TRUE(world->destroyed());
    EXPECT_TRUE(body->destroyed());
    EXPECT_TRUE(body->getFixtures().empty());
    body->setLoc(5, 5); // inert
    frames(2);
    world->destroy(); // a second time does nothing
}

} // namespace box2dTest
