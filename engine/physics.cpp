/*
 * Wraps a Box2D world so that callers work in their own units and in degrees: lengths are
 * multiplied by the units-to-metres factor on the way in and divided by it on the way out. A new
 * world hooks itself into the loop, newBody makes its bodies, and the shapes added to them end up
 * in attach. The wrappers hold raw Box2D pointers while callers share ownership of the wrappers,
 * so destroying a body or the world nulls those pointers and the methods test them before use.
 */
#include "engine/physics.h"

#include "engine/loop.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace engine {

namespace {

// Box2D's recommended iterations for games.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr int kCircleSides = 16;

constexpr double kDegrees = 180.0 / std::numbers::pi;

// Turns a flat x, y list into Box2D points in metres. With a scale of 0.5, {2, 4, 6, 8} becomes
// (1, 2) and (3, 4). An empty list passes and gives no points, so the callers check the count
// themselves.
std::vector<b2Vec2> points(const std::vector<double>& coords, double scale, const char* what) {
    if (coords.size() % 2)
        throw std::invalid_argument(std::string(what) + ": odd coordinate count");
    std::vector<b2Vec2> result;
    for (std::size_t i = 0; i < coords.size(); i += 2)
        result.emplace_back(float(coords[i] * scale), float(coords[i + 1] * scale));
    return result;
}

// Whether the points span an area (not all on one line, not all one point).
bool spansArea(const std::vector<b2Vec2>& p) {
    // The cross product is twice the area of the triangle that a pair forms with the first point.
    // Every pair is tried because a point equal to the first gives 0 with any partner.
    for (std::size_t i = 1; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j)
            if (std::abs(b2Cross(p[i] - p[0], p[j] - p[0])) > b2_linearSlop * b2_linearSlop)
                return true;
    return false;
}

} // namespace

PhysicsWorld::PhysicsWorld() : mWorld(std::make_unique<b2World>(b2Vec2(0, 0))) {
    start();
}

PhysicsWorld::~PhysicsWorld() {
    // The hook captures this world, so it has to go before anything is torn down. The wrappers are
    // then emptied because callers may still hold them after the Box2D world is freed with the
    // members.
    stop();
    for (auto& body : mBodies) {
        for (auto& fixture : body->mFixtures) {
            fixture->mFixture = nullptr;
            fixture->mBody = nullptr;
        }
        body->mBody = nullptr;
        body->mWorld = nullptr;
    }
}

void PhysicsWorld::setUnitsToMeters(double metresPerUnit) {
    // The negated test refuses NaN as well as zero and negative factors.
    if (!(metresPerUnit > 0)) throw std::invalid_argument("units to metres must be above 0");
    // Gravity is read under the old factor and set again under the new one, so it keeps its value
    // in world units: 10 at factor 1 is 10 in metres, and at factor 0.5 it becomes 5.
    Vec2 g = gravity();
    mUnitsToMeters = metresPerUnit;
    setGravity(g.x, g.y);
}

void PhysicsWorld::setGravity(double x, double y) {
    mWorld->SetGravity(b2Vec2(float(x * mUnitsToMeters), float(y * mUnitsToMeters)));
}

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = mWorld->GetGravity();
    return {g.x / mUnitsToMeters, g.y / mUnitsToMeters};
}

void PhysicsWorld::start() {
    // A second hook would step the world twice a frame; 0 stands for no hook.
    if (mHook) return;
    mHook = Loop::instance().addHook(Phase::Actions, [this](double dt) { step(dt); });
}

void PhysicsWorld::stop() {
    if (!mHook) return;
    Loop::instance().removeHook(mHook);
    mHook = 0;
}

void PhysicsWorld::step(double seconds) {
    mWorld->Step(float(seconds), kVelocityIterations, kPositionIterations);
}

std::shared_ptr<PhysicsBody> PhysicsWorld::newBody(BodyType type) {
    b2BodyDef def;
    def.type = type == BodyType::Dynamic     ? b2_dynamicBody
               : type == BodyType::Kinematic ? b2_kinematicBody
                                             : b2_staticBody;
    auto body = std::make_shared<PhysicsBody>();
    body->mWorld = this;
    body->mType = type;
    body->mBody = mWorld->CreateBody(&def);
    // The list shares ownership, so a body stays in the world even if the caller drops the
    // returned pointer.
    mBodies.push_back(body);
    return body;
}

std::vector<PhysicsOutline> PhysicsWorld::outlines() const {
    std::vector<PhysicsOutline> result;
    const double s = 1 / mUnitsToMeters;
    auto toWorld = [&](const b2Transform& xf, b2Vec2 p) {
        b2Vec2 w = b2Mul(xf, p);
        return Vec2{w.x * s, w.y * s};
    };
    for (const b2Body* b = mWorld->GetBodyList(); b; b = b->GetNext()) {
        const b2Transform& xf = b->GetTransform();
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            PhysicsOutline outline;
            const b2Shape* shape = f->GetShape();
            if (auto* c = dynamic_cast<const b2CircleShape*>(shape)) {
                for (int i = 0; i < kCircleSides; ++i) {
                    // Sixteen points 22.5 degrees apart, placed around the circle's own centre
                    // before the body's transform turns and moves them.
                    double a = 2 * std::numbers::pi * i / kCircleSides;
                    b2Vec2 p = c->m_p + b2Vec2(float(c->m_radius * std::cos(a)),
                                               float(c->m_radius * std::sin(a)));
                    outline.points.push_back(toWorld(xf, p));
                }
            } else if (auto* e = dynamic_cast<const b2EdgeShape*>(shape)) {
                outline.closed = false;
                outline.points = {toWorld(xf, e->m_vertex1), toWorld(xf, e->m_vertex2)};
            } else if (auto* poly = dynamic_cast<const b2PolygonShape*>(shape)) {
                for (int i = 0; i < poly->m_count; ++i)
                    outline.points.push_back(toWorld(xf, poly->m_vertices[i]));
            }
            result.push_back(std::move(outline));
        }
    }
    return result;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::attach(ShapeKind kind, const b2Shape& shape) {
    auto fixture = std::make_shared<PhysicsFixture>();
    fixture->mKind = kind;
    fixture->mBody = this;
    // Without a Box2D body the wrapper is still made and listed, so callers get a non-null result.
    // CreateFixture clones the shape, which lets them pass a local one.
    if (mBody) {
        b2FixtureDef def;
        def.shape = &shape;
        def.density = 1;
        def.friction = 0.2f;
        fixture->mFixture = mBody->CreateFixture(&def);
    }
    mFixtures.push_back(fixture);
    return fixture;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addCircle(double x, double y, double radius) {
    if (!(radius > 0)) throw std::invalid_argument("addCircle: radius must be above 0");
    double s = mWorld ? mWorld->mUnitsToMeters : 1;
    b2CircleShape circle;
    circle.m_p.Set(float(x * s), float(y * s));
    circle.m_radius = float(radius * s);
    return attach(ShapeKind::Circle, circle);
}

std::vector<std::shared_ptr<PhysicsFixture>>
PhysicsBody::addEdges(const std::vector<double>& coords) {
    std::vector<b2Vec2> p = points(coords, mWorld ? mWorld->mUnitsToMeters : 1, "addEdges");
    if (p.size() < 2) throw std::invalid_argument("addEdges: needs at least two points");
    std::vector<std::shared_ptr<PhysicsFixture>> result;
    // Three points give two edges. The last point is not joined to the first, so a closed outline
    // has to repeat its first point at the end.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(p[i], p[i + 1]);
        result.push_back(attach(ShapeKind::Edge, edge));
    }
    return result;
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addPolygon(const std::vector<double>& coords) {
    std::vector<b2Vec2> p = points(coords, mWorld ? mWorld->mUnitsToMeters : 1, "addPolygon");
    if (p.size() < 3 || p.size() > b2_maxPolygonVertices)
        throw std::invalid_argument("addPolygon: needs 3 to 8 points");
    if (!spansArea(p)) throw std::invalid_argument("addPolygon: the points lie on one line");
    b2PolygonShape polygon;
    // Set builds the convex hull itself, so the points may come in any order and inner ones are
    // dropped.
    polygon.Set(p.data(), int32(p.size()));
    return attach(ShapeKind::Polygon, polygon);
}

std::shared_ptr<PhysicsFixture> PhysicsBody::addRect(double x1, double y1, double x2, double y2) {
    // The corners may be given in either order, as the hull sorts them out. A rectangle of no
    // width or height is refused as points on one line.
    return addPolygon({x1, y1, x2, y1, x2, y2, x1, y2});
}

Vec2 PhysicsBody::position() const {
    // mBody and mWorld are set together and cleared together, so a non-null body means the world
    // can be used for the factor.
    if (!mBody) return {};
    b2Vec2 p = mBody->GetPosition();
    return {p.x / mWorld->mUnitsToMeters, p.y / mWorld->mUnitsToMeters};
}

double PhysicsBody::angle() const {
    return mBody ? mBody->GetAngle() * kDegrees : 0;
}

void PhysicsBody::setPosition(double x, double y) {
    if (!mBody) return;
    double s = mWorld->mUnitsToMeters;
    // SetTransform takes position and angle at once, so the current angle is passed back in. It
    // does not wake a sleeping body, hence the next call.
    mBody->SetTransform(b2Vec2(float(x * s), float(y * s)), mBody->GetAngle());
    mBody->SetAwake(true);
}

void PhysicsBody::setAngle(double degrees) {
    if (!mBody) return;
    mBody->SetTransform(mBody->GetPosition(), float(degrees / kDegrees));
    mBody->SetAwake(true);
}

Vec2 PhysicsBody::velocity() const {
    if (!mBody) return {};
    b2Vec2 v = mBody->GetLinearVelocity();
    return {v.x / mWorld->mUnitsToMeters, v.y / mWorld->mUnitsToMeters};
}

bool PhysicsBody::awake() const {
    return mBody && mBody->IsAwake();
}

void PhysicsBody::destroy() {
    if (!mBody) return;
    mWorld->mWorld->DestroyBody(mBody); // its fixtures go with it
    for (auto& fixture : mFixtures) {
        fixture->mFixture = nullptr;
        fixture->mBody = nullptr;
    }
    mBody = nullptr;
    // The world's list may hold the last owner: keep this body alive until we return.
    auto& bodies = mWorld->mBodies;
    auto it = std::find_if(bodies.begin(), bodies.end(),
                           [this](const auto& body) { return body.get() == this; });
    std::shared_ptr<PhysicsBody> keep;
    if (it != bodies.end()) {
        keep = std::move(*it);
        bodies.erase(it);
    }
    // Cleared only now because the list was reached through it. The local `keep` is released on
    // return, after the last access to a member.
    mWorld = nullptr;
}

} // namespace engine
