// The engine's physics world: stepped by the frame loop, in world units.
#include "engine/physics.h"
#include "engine/loop.h"

#include <gtest/gtest.h>

namespace physicsTest {

// Runs a PhysicsWorld stepped by the Loop singleton, and a stopped one where only direct calls
// move a body. The loop is shared by the whole process, so the falling box test resets it before
// and after, and keeps its world in an inner block so that it is gone before the last reset.
TEST(Physics, AFallingBoxComesToRestOnAStaticEdge) {
    engine::Loop& loop = engine::Loop::instance();
    loop.reset();
    loop.setFixedStep(true);
    {
        engine::PhysicsWorld world;
        world.setUnitsToMeters(0.01); // 100 units a metre
        world.setGravity(0, -980);
        EXPECT_NEAR(world.gravity().y, -980, 1e-3);

        auto ground = world.newBody(engine::BodyType::Static);
        ground->addEdges({-400, -200, 400, -200});
        auto box = world.newBody(engine::BodyType::Dynamic);
        box->addRect(-50, -50, 50, 50);
        box->setPosition(0, 200);

        for (int frame = 0; frame < 30; ++frame)
            loop.runFrame();
        EXPECT_LT(box->position().y, 200 - 30); // falling, stepped by the loop
        for (int frame = 0; frame < 270; ++frame)
            loop.runFrame();

        // The edge lies at -200 and the box reaches 50 below its centre, so it rests at -150.
        EXPECT_NEAR(box->position().y, -150, 2); // resting on the edge
        EXPECT_NEAR(box->position().x, 0, 1e-3);
        EXPECT_NEAR(box->angle(), 0, 1e-3);
        EXPECT_NEAR(box->velocity().y, 0, 1);
        EXPECT_FALSE(box->awake()); // settled into sleep

        world.stop();
        box->setPosition(0, 100);
        loop.runFrame();
        EXPECT_EQ(box->position().y, 100); // a stopped world is not stepped
    }
    loop.reset();
}

TEST(Physics, ShapesAreCheckedAndBodiesOutliveTheirWorldInert) {
    std::shared_ptr<engine::PhysicsBody> body;
    {
        engine::PhysicsWorld world;
        world.stop();
        body = world.newBody(engine::BodyType::Dynamic);
        // Three points on one line enclose no area, two points are no polygon, and a single point
        // makes no edge. Three points in a chain make two edges.
        EXPECT_THROW(body->addPolygon({0, 0, 1, 1, 2, 2}), std::invalid_argument);
        EXPECT_THROW(body->addPolygon({0, 0, 1, 0}), std::invalid_argument);
        EXPECT_THROW(body->addEdges({0, 0}), std::invalid_argument);
        EXPECT_EQ(body->addEdges({0, 0, 10, 0, 10, 10}).size(), 2u);
        auto circle = body->addCircle(0, 0, 5);
        EXPECT_EQ(circle->body(), body.get());
        body->setPosition(3, 4);
        body->setAngle(90);
        EXPECT_NEAR(body->position().x, 3, 1e-5);
        EXPECT_NEAR(body->angle(), 90, 1e-4);
        // Two edges and the circle: the rejected shapes have left nothing behind.
        EXPECT_EQ(world.outlines().size(), 3u);
    }
    EXPECT_FALSE(body->alive());
    body->setPosition(1, 1); // does nothing
    // Without its world the body reads 0, neither the 3 set earlier nor the 1 just passed.
    EXPECT_EQ(body->position().x, 0);
    EXPECT_EQ(body->fixtures()[0]->body(), nullptr);
}

} // namespace physicsTest
