// Transforms, hit tests and the layer's partition of the engine's scene graph.
#include "engine/layer.h"

#include <gtest/gtest.h>

namespace sceneGraphTest {

using namespace engine;

// Checks the geometry and bookkeeping of the scene graph without opening a window or drawing a
// frame. Transforms are followed from child to parent, props are hit-tested in their own space,
// and layers are asked for their props by area, by order and through a camera. The helper gives a
// prop explicit bounds, so the tests can place and hit it without a deck.
std::shared_ptr<Prop> boxProp(const Rect& r, int priority = 0) {
    auto p = std::make_shared<Prop>();
    p->setBounds(r);
    p->setPriority(priority);
    return p;
}

TEST(Transform, ParentsCarryChildrenAndConversionsRoundTrip) {
    auto parent = std::make_shared<Transform>();
    parent->setLoc(100, 0);
    parent->setRot(90);
    parent->setScl(2, 2);
    auto child = std::make_shared<Transform>();
    child->setLoc(10, 0);
    child->setParent(parent);
    // The child's (10, 0) is scaled by 2 to (20, 0), turned by 90 degrees to (0, 20) and then
    // moved by the parent's location to (100, 20).
    Vec2 w = child->worldLoc();
    EXPECT_NEAR(w.x, 100, 1e-9);
    EXPECT_NEAR(w.y, 20, 1e-9);
    EXPECT_DOUBLE_EQ(child->worldRot(), 90);
    EXPECT_DOUBLE_EQ(child->worldScl().x, 2);
    Vec2 m = child->worldToModel(child->modelToWorld({3, 4}));
    EXPECT_NEAR(m.x, 3, 1e-9);
    EXPECT_NEAR(m.y, 4, 1e-9);
    parent->setParent(child); // a cycle is refused
    EXPECT_EQ(parent->parent(), nullptr);
    // The pivot sits at the location and is the centre of rotation.
    auto t = std::make_shared<Transform>();
    t->setPiv(10, 0);
    t->setRot(180);
    Vec2 p = t->modelToWorld({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    // Relative to the pivot the point is (10, 0); half a turn makes it (-10, 0), and the location
    // adds nothing.
    p = t->modelToWorld({20, 0});
    EXPECT_NEAR(p.x, -10, 1e-9);
}

TEST(Prop, HitTestIsInTheOwnSpaceAgainstTheSpriteShown) {
    struct Case {
        const char* name;
        // Extra margin around the bounds, added before the prop's scale applies. At scale 2 with a
        // margin of 3 the bar reaches (10 + 3) * 2 = 26 and so holds y 25; a margin in world units
        // would end at 23.
        double rot, sx, sy, pad;
        Vec2 point;
        bool inside;
    };
    // A 100 x 20 bar at (50, 0).
    const Case cases[] = {
        {"plain", 0, 1, 1, 0, {95, 5}, true},
        {"outside", 0, 1, 1, 0, {50, 15}, false},
        {"rotated: the bar stands up", 90, 1, 1, 0, {50, 45}, true},
        {"rotated: its old extent is empty", 90, 1, 1, 0, {95, 0}, false},
        {"mirrored", 0, -1, 1, 0, {5, 5}, true},
        {"padding grows it", 0, 1, 1, 6, {50, 15}, true},
        {"padding is in own units (scaled by 2)", 0, 2, 2, 3, {50, 25}, true},
        {"edge counts", 0, 1, 1, 0, {100, 10}, true},
        {"scaled to nothing: never hit", 0, 0, 0, 0, {5, 5}, false},
        {"flattened on one axis: never hit", 0, 1, 0, 0, {50, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = boxProp({-50, -10, 50, 10});
        p->setLoc(50, 0);
        // Turned by 90 degrees the bar covers x 40 to 60 and y -50 to 50, which is why (50, 45) is
        // a hit and (95, 0) is not.
        p->setRot(c.rot);
        p->setScl(c.sx, c.sy);
        EXPECT_EQ(p->inside(c.point, c.pad), c.inside);
    }
    // A parent moves the hit area with it.
    auto parent = std::make_shared<Transform>();
    parent->setLoc(0, 100);
    auto p = boxProp({-10, -10, 10, 10});
    p->setParent(parent);
    EXPECT_TRUE(p->inside({0, 100}));
    EXPECT_FALSE(p->inside({0, 0}));
    // Without set bounds the sprite's own bounds count, per index.
    auto deck = std::make_shared<QuadListDeck>();
    deck->addSprite({Quad{{-5, -5, 5, 5}, {}}});
    deck->addSprite({Quad{{-50, -5, 50, 5}, {}}});
    auto q = std::make_shared<Prop>();
    q->setDeck(deck);
    // A new prop shows the first sprite, which ends at x 5. Indices count from 1, so index 2 picks
    // the wide one.
    EXPECT_FALSE(q->inside({30, 0}));
    q->setIndex(2);
    EXPECT_TRUE(q->inside({30, 0}));
    q->setIndex(3);
    // The deck has two sprites, so index 3 shows none and there are no bounds to report.
    EXPECT_FALSE(q->bounds().has_value());
    EXPECT_FALSE(std::make_shared<Prop>()->inside({0, 0}));
}

TEST(Layer, PartitionListsPropsInARectTopmostFirst) {
    Layer layer;
    auto low = boxProp({-10, -10, 10, 10}, 1);
    auto high = boxProp({-10, -10, 10, 10}, 5);
    auto tieLater = boxProp({-10, -10, 10, 10}, 1);
    auto far = boxProp({-10, -10, 10, 10}, 9);
    far->setLoc(500, 0);
    for (auto& p : {low, high, tieLater, far})
        layer.insertProp(p);
    auto found = layer.propsInRect({-20, -20, 20, 20});
    // The far prop has the highest priority but lies outside the rectangle, so it is left out.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], high.get());
    // With equal priority the prop inserted later counts as the upper one.
    EXPECT_EQ(found[1], tieLater.get());
    EXPECT_EQ(found[2], low.get());
    // A new priority takes effect while the prop is on the layer, without inserting it again.
    low->setPriority(10);
    EXPECT_EQ(layer.propsInRect({-20, -20, 20, 20})[0], low.get());
    layer.removeProp(low.get());
    EXPECT_EQ(layer.propsInRect({-20, -20, 20, 20}).size(), 2u);
    EXPECT_EQ(low->layer(), nullptr);
    // A prop moves between layers; inserting twice keeps one entry.
    Layer other;
    // Inserting into a second layer also takes the prop out of the first, so it is never listed by
    // both.
    other.insertProp(high);
    other.insertProp(high);
    EXPECT_EQ(other.size(), 1u);
    EXPECT_EQ(high->layer(), &other);
    EXPECT_FALSE(layer.contains(high.get()));
}

TEST(Layer, RemovalsKeepTheOrderAndReleaseTheirProps) {
    Layer layer;
    std::vector<std::shared_ptr<Prop>> props;
    for (int i = 0; i < 6; ++i) {
        // The priorities run 0, 1, 2, 0, 1, 2. After the removals props 0, 2 and 4 remain, with
        // priorities 0, 2 and 1.
        props.push_back(boxProp({-1, -1, 1, 1}, i % 3));
        layer.insertProp(props.back());
    }
    std::weak_ptr<Prop> gone = props[1];
    for (int i : {1, 3, 5}) // the middle, and the top prop last
        layer.removeProp(props[i].get());
    // The test gives up its own reference, so the weak pointer can only stay alive if the layer
    // still holds one.
    props[1].reset();
    EXPECT_TRUE(gone.expired()); // the layer holds no reference to a removed prop
    auto late = boxProp({-1, -1, 1, 1}, 0);
    layer.insertProp(late);
    layer.insertProp(props[3]); // back in, after the others of its priority (0)
    EXPECT_EQ(layer.size(), 5u);
    // Copied before the removals below, so that loop does not walk a list it is changing. The
    // layer lists the lowest priority first, the reverse of propsInRect.
    std::vector<Prop*> order;
    for (const auto& p : layer.props())
        order.push_back(p.get());
    EXPECT_EQ(order, (std::vector<Prop*>{props[0].get(), late.get(), props[3].get(), props[4].get(),
                                         props[2].get()}));
    // Removing every prop, in any order, empties the layer.
    for (Prop* p : order)
        layer.removeProp(p);
    EXPECT_EQ(layer.size(), 0u);
    EXPECT_TRUE(layer.props().empty());
}

TEST(Layer, WindowAndWorldConvertThroughViewportAndCamera) {
    Layer layer;
    auto v = std::make_shared<Viewport>();
    v->setSize(100, 0, 480, 320); // letterboxed, half scale
    v->setScale(960, 640);
    layer.setViewport(v);
    // The view starts at x 100 and is 480 wide, so its centre is 100 + 240 = 340, which shows
    // world (0, 0).
    Vec2 w = layer.wndToWorld({340, 160});
    EXPECT_NEAR(w.x, 0, 1e-9);
    EXPECT_NEAR(w.y, 0, 1e-9);
    w = layer.wndToWorld({100, 0});
    EXPECT_NEAR(w.x, -480, 1e-9);
    // The window's y grows downwards and the world's upwards, so the top edge maps to +320.
    EXPECT_NEAR(w.y, 320, 1e-9);
    auto cam = std::make_shared<OrthoCamera>();
    cam->setLoc(-10, 0);
    layer.setCamera(cam);
    w = layer.wndToWorld({340, 160});
    // The window's centre shows the camera's location.
    EXPECT_NEAR(w.x, -10, 1e-9);
    Vec2 back = layer.worldToWnd(layer.wndToWorld({123, 45}));
    EXPECT_NEAR(back.x, 123, 1e-9);
    EXPECT_NEAR(back.y, 45, 1e-9);
    EXPECT_EQ(cam->nearPlane(), 1);
    EXPECT_EQ(cam->farPlane(), -1);
}

} // namespace sceneGraphTest
