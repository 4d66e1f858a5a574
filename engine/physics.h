#pragma once
// A 2D rigid-body physics world on Box2D, in world units. Box2D works in
// metres; the world converts with its units-to-metres factor (1 by default),
// so a game may keep its own units. Angles are degrees, counter-clockwise.
// While running, the world is stepped once per frame in the loop's Actions phase.
#include "engine/viewport.h"

#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class PhysicsBody;

enum class BodyType { Static, Kinematic, Dynamic };

enum class ShapeKind { Circle, Edge, Polygon };

// One shape on a body. Inert once its world is gone.
class PhysicsFixture {
  public:
    ShapeKind kind() const { return mKind; }
    // The body that made it (null once the world is gone).
    PhysicsBody* body() const { return mBody; }

  private:
    friend class PhysicsBody;
    friend class PhysicsWorld;
    ShapeKind mKind = ShapeKind::Polygon;
    PhysicsBody* mBody = nullptr;
    b2Fixture* mFixture = nullptr;
};

// A body of a world, made by the world. Its operations do nothing (and its
// readings are zero) once the world is gone.
class PhysicsBody {
  public:
    BodyType type() const { return mType; }
    bool alive() const { return mBody != nullptr; }

    // A circle of the radius around (x, y) in the body's own space.
    std::shared_ptr<PhysicsFixture> addCircle(double x, double y, double radius);
    // Edges joining each pair of consecutive points of a list x1, y1, x2, y2, ...
    // (at least two points). Throws std::invalid_argument otherwise.
    std::vector<std::shared_ptr<PhysicsFixture>> addEdges(const std::vector<double>& coords);
    // A convex polygon of 3 to 8 points x1, y1, ... (their hull). Throws
    // std::invalid_argument for too few or too many points, or points on one line.
    std::shared_ptr<PhysicsFixture> addPolygon(const std::vector<double>& coords);
    // The rectangle between two corners.
    std::shared_ptr<PhysicsFixture> addRect(double x1, double y1, double x2, double y2);
    const std::vector<std::shared_ptr<PhysicsFixture>>& fixtures() const { return mFixtures; }

    // The position (world units) and angle (degrees).
    Vec2 position() const;
    double angle() const;
    // Places the body and wakes it; the other reading is kept.
    void setPosition(double x, double y);
    void setAngle(double degrees);
    // Velocity in world units per second.
    Vec2 velocity() const;
    bool awake() const;
    // Takes the body and its fixtures out of the world for good; the body and
    // its fixtures become inert. A second call does nothing.
    void destroy();

  private:
    friend class PhysicsWorld;
    std::shared_ptr<PhysicsFixture> attach(ShapeKind kind, const b2Shape& shape);
    PhysicsWorld* mWorld = nullptr;
    b2Body* mBody = nullptr;
    BodyType mType = BodyType::Static;
    std::vector<std::shared_ptr<PhysicsFixture>> mFixtures;
};

// Outlines of every fixture in world units, for debug drawing: closed
// polygons (circles as 16 sides) and open lines (edges).
struct PhysicsOutline {
    std::vector<Vec2> points;
    bool closed = true;
};

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Metres per world unit; shapes and positions already made keep their
    // size in metres. The default is 1.
    void setUnitsToMeters(double metresPerUnit);
    double unitsToMeters() const { return mUnitsToMeters; }
    // Gravity in world units per second squared; none by default.
    void setGravity(double x, double y);
    Vec2 gravity() const;

    // Stepping once per frame while running; a new world runs.
    void start();
    void stop();
    bool running() const { return mHook != 0; }
    // Advances the world by the seconds (what each frame does while running).
    void step(double seconds);

    // A new body at the origin, owned by the world.
    std::shared_ptr<PhysicsBody> newBody(BodyType type);
    const std::vector<std::shared_ptr<PhysicsBody>>& bodies() const { return mBodies; }

    std::vector<PhysicsOutline> outlines() const;

  private:
    friend class PhysicsBody;
    std::unique_ptr<b2World> mWorld;
    std::vector<std::shared_ptr<PhysicsBody>> mBodies;
    double mUnitsToMeters = 1;
    int mHook = 0;
};

} // namespace engine
