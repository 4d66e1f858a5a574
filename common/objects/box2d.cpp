/*
 * Wraps the engine's physics world, bodies and fixtures as objects of a context. A world makes its
 * bodies through newBody and keeps them in a list; a body passes each new engine fixture through
 * wrap, which keeps the wrapper in the body. Destroying a world takes away the debug prop, then
 * the bodies, then the engine world. Making bodies or shapes, or moving a body, does nothing once
 * the object concerned is destroyed.
 */
#include "common/objects/box2d.h"

#include "common/objects/contextMgr.h"
#include "common/objects/layer.h"
#include "engine/layer.h"
#include "engine/physicsDraw.h"
#include "engine/prop.h"

namespace nimbo {

namespace {
const char* const kBodyLabel = "box2d body";
}

Box2DBody::Box2DBody(Context* context, std::shared_ptr<engine::PhysicsBody> body)
    : mBody(std::move(body)) {
    getClassName.override([](const auto&) { return std::string(kBodyLabel); });
    destroy.override([this, context](const Op<void()>::Super& super) {
        // A body can be destroyed directly and again by its world, which still lists it, so a
        // second call ends here before it logs or reaches the engine.
        if (destroyed()) return;
        if (context) context->logDestroy(kBodyLabel);
        mDragPoint.reset();
        super();
        // The engine body's own destroy: it leaves the world and collides no more.
        if (mBody) mBody->destroy();
        mFixtures.clear();
    });
    dragDown = [this](double x, double y) { mDragPoint = engine::Vec2{x, y}; };
    // Each move adds only the step since the last point, so the body keeps its offset from the
    // finger: down at (100, 100) and a move to (110, 95) adds (10, 5), then (110, 95) is the base
    // for the next step.
    dragMove = [this](double x, double y) {
        if (!mDragPoint) return; // no drag under way
        addLoc(x - mDragPoint->x, -(y - mDragPoint->y));
        mDragPoint = engine::Vec2{x, y};
    };
    dragUp = [this](double, double) { mDragPoint.reset(); };
}

std::shared_ptr<Box2DFixture> Box2DBody::wrap(std::shared_ptr<engine::PhysicsFixture> fixture) {
    // The fixture refers to the body weakly while the body holds the fixture strongly, so they
    // form no ownership cycle. shared_from_this needs a shared_ptr owner already, so shapes can't
    // be added from the constructor.
    auto made = std::make_shared<Box2DFixture>(
        std::static_pointer_cast<Box2DBody>(shared_from_this()), std::move(fixture));
    mFixtures.push_back(made);
    return made;
}

std::shared_ptr<Box2DFixture> Box2DBody::addCircle(double x, double y, double radius) {
    if (destroyed()) return nullptr;
    return wrap(mBody->addCircle(x, y, radius));
}

std::shared_ptr<Box2DFixture> Box2DBody::addEdge(double x1, double y1, double x2, double y2) {
    auto edges = addEdges({x1, y1, x2, y2});
    // The list is empty when the body is destroyed, and front() on an empty vector is undefined.
    return edges.empty() ? nullptr : edges.front();
}

std::vector<std::shared_ptr<Box2DFixture>> Box2DBody::addEdges(const std::vector<double>& coords) {
    std::vector<std::shared_ptr<Box2DFixture>> made;
    if (destroyed()) return made;
    for (auto& fixture : mBody->addEdges(coords))
        made.push_back(wrap(std::move(fixture)));
    return made;
}

std::shared_ptr<Box2DFixture> Box2DBody::addPolygon(const std::vector<double>& coords) {
    if (destroyed()) return nullptr;
    return wrap(mBody->addPolygon(coords));
}

std::shared_ptr<Box2DFixture> Box2DBody::addRect(double width, double height) {
    // A width of 10 and a height of 4 become the corners (-5, -2) and (5, 2).
    return addRect(-width / 2, -height / 2, width / 2, height / 2);
}

std::shared_ptr<Box2DFixture> Box2DBody::addRect(double left, double top, double right,
                                                 double bottom) {
    if (destroyed()) return nullptr;
    return wrap(mBody->addRect(left, top, right, bottom));
}

void Box2DBody::addLoc(double dx, double dy) {
    auto [x, y] = getLoc();
    setLoc(x + dx, y + dy);
}

void Box2DBody::addRot(double angle) {
    setRot(getRot() + angle);
}

std::pair<double, double> Box2DBody::getLoc() const {
    engine::Vec2 p = mBody->position();
    return {p.x, p.y};
}

double Box2DBody::getRot() const {
    return mBody->angle();
}

void Box2DBody::setLoc(double x, double y) {
    if (!destroyed()) mBody->setPosition(x, y);
}

void Box2DBody::setRot(double angle) {
    if (!destroyed()) mBody->setAngle(angle);
}

Box2DWorld::Box2DWorld(Context& context)
    : mContext(&context), mWorld(std::make_shared<engine::PhysicsWorld>()) {
    getClassName.override([](const auto&) { return std::string("box2d world"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        setDebugLayer(nullptr);
        // The bodies go with their world.
        for (auto& body : mBodies)
            body->destroy();
        mBodies.clear();
        mWorld.reset();
    });
}

void Box2DWorld::stop() {
    // The engine world is null once destroy has run.
    if (mWorld) mWorld->stop();
}

std::shared_ptr<Box2DBody> Box2DWorld::newBody(engine::BodyType type) {
    if (destroyed()) return nullptr;
    mContext->logNew(kBodyLabel);
    auto body = std::make_shared<Box2DBody>(mContext, mWorld->newBody(type));
    // Registered with the screen being loaded, like every object; not recorded
    // by the context: the world holds its bodies.
    BaseObject::notifyCreated(*body);
    mBodies.push_back(body);
    return body;
}

std::shared_ptr<Box2DBody> Box2DWorld::newDynamicBody() {
    return newBody(engine::BodyType::Dynamic);
}

std::shared_ptr<Box2DBody> Box2DWorld::newKinematicBody() {
    return newBody(engine::BodyType::Kinematic);
}

std::shared_ptr<Box2DBody> Box2DWorld::newStaticBody() {
    return newBody(engine::BodyType::Static);
}

void Box2DWorld::setDebugLayer(const std::shared_ptr<Layer>& layer) {
    // The old prop leaves its layer first, so this world has one debug prop at most. A null layer
    // or a destroyed world ends after the removal, which destroy relies on.
    if (mDebugProp && mDebugProp->layer()) mDebugProp->layer()->removeProp(mDebugProp.get());
    mDebugProp.reset();
    if (!layer || destroyed()) return;
    mDebugProp = std::make_shared<engine::Prop>();
    mDebugProp->setDeck(engine::physicsDebugDeck(mWorld));
    layer->engineLayer().insertProp(mDebugProp);
}

NIMBO_MODULE("common.objects.box2d") {
    contextMgr.registerFactoryMethod(
        newBox2DWorld, [](Context& context) { return std::make_shared<Box2DWorld>(context); });
}

} // namespace nimbo
