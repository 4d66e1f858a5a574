// Props, groups, layers and cameras: layer membership as visibility, group
// membership, hit tests, textures cut to size, moves and reusable seeks.
#include "common/libs/config.h"
#include "common/platform/environment.h"
#include "engine/device.h"
#include "tests/displayObjectsFixture.h"
#include "tests/testSupport.h"

#include <SDL.h>
#include <SDL_image.h>

namespace displayObjectsTest {

using namespace nimbo;
using testing_support::DisplayObjectsTest;

TEST_F(DisplayObjectsTest, VisibilityIsLayerMembership) {
    auto layer = newLayer(context);
    auto other = newLayer(context);
    auto prop = newProp(context);
    prop->setSize(20, 20);
    auto inLayer = [](const std::shared_ptr<Layer>& l, const std::shared_ptr<Prop>& p) {
        return l->engineLayer().contains(&p->engineProp());
    };
    prop->setVisible(true); // no layer: only the flag
    EXPECT_TRUE(prop->isVisible());
    prop->setLayer(layer);
    EXPECT_TRUE(inLayer(layer, prop));
    prop->setLayer(layer); // the same layer: nothing
    EXPECT_EQ(layer->engineLayer().size(), 1u);
    prop->setVisible(false);
    EXPECT_FALSE(inLayer(layer, prop));
    EXPECT_EQ(prop->getLayer(), layer); // kept while hidden
    EXPECT_TRUE(layer->propsInRect({-100, -100, 100, 100}).empty());
    // A hidden prop moved to another layer stays hidden there.
    prop->setLayer(other);
    EXPECT_FALSE(inLayer(other, prop));
    prop->setVisible(true);
    EXPECT_TRUE(inLayer(other, prop));
    ASSERT_EQ(other->propsInRect({-100, -100, 100, 100}).size(), 1u);
    EXPECT_EQ(other->propsInRect({-100, -100, 100, 100})[0], prop);
    prop->setLayer(nullptr);
    EXPECT_FALSE(inLayer(other, prop));
    EXPECT_EQ(prop->getLayer(), nullptr);
    // Destroying takes the prop out of its layer.
    prop->setLayer(layer);
    prop->destroy();
    EXPECT_EQ(layer->engineLayer().size(), 0u);
    prop->destroy();
    EXPECT_EQ(prop->getClassName(), "");
}

TEST_F(DisplayObjectsTest, GroupMembership) {
    auto g = newGroup(context);
    auto h = newGroup(context);
    auto a = newProp(context);
    auto b = newProp(context);
    auto children = [](const std::shared_ptr<Group>& group) { return group->getChildren().size(); };
    a->setGroup(g);
    EXPECT_EQ(children(g), 1u);
    EXPECT_EQ(a->getGroup(), g);
    EXPECT_EQ(a->node().parent(), g->nodePtr());
    a->clearGroup(); // leaves the set, keeps the parent
    EXPECT_EQ(children(g), 0u);
    EXPECT_EQ(a->node().parent(), g->nodePtr());
    a->setGroup(g);
    a->setGroup(h); // moving to another group leaves the first
    EXPECT_EQ(children(g), 0u);
    EXPECT_EQ(children(h), 1u);
    a->setParent(g); // parented elsewhere: out of its group
    EXPECT_EQ(children(h), 0u);
    EXPECT_EQ(a->getGroup(), nullptr);
    // Joined with setGroup: destroying leaves the set; added by insertChild alone: stays.
    a->setGroup(g);
    g->insertChild(b);
    EXPECT_EQ(children(g), 2u);
    a->destroy();
    b->destroy();
    EXPECT_EQ(children(g), 1u);
    // Priority and visibility pass to the children; the group carries their location.
    auto layer = newLayer(context);
    auto c = newProp(context);
    c->setLayer(layer);
    h->insertChild(c);
    h->setPriority(7);
    EXPECT_EQ(c->getPriority(), 7);
    h->setVisible(false);
    EXPECT_FALSE(c->isVisible());
    h->setLoc(30, 40);
    EXPECT_DOUBLE_EQ(c->getWorldLoc().x, 30);
    EXPECT_EQ(h->getClassName(), "group");
    h->destroy(); // forgets the children without destroying them
    EXPECT_FALSE(c->destroyed());
}

TEST_F(DisplayObjectsTest, HitTestUsesPaddingAndTheLayer) {
    auto layer = newLayer(context);
    auto p = newProp(context);
    p->setSize(100, 40);
    p->setLayer(layer);
    p->setRot(90);
    EXPECT_TRUE(p->inside(0, 45));
    EXPECT_FALSE(p->inside(45, 0));
    EXPECT_FALSE(p->inside(0, 55));
    p->setHitPadding(10);
    EXPECT_EQ(p->getHitPadding(), 10);
    EXPECT_TRUE(p->inside(0, 55, p->getHitPadding()));
    EXPECT_DOUBLE_EQ(p->getSize().x, 100);
    EXPECT_DOUBLE_EQ(p->getSize().y, 40);
    engine::Rect b = p->getBounds();
    EXPECT_EQ(b.xMin, -50);
    EXPECT_EQ(b.yMax, 20);
}

TEST_F(DisplayObjectsTest, LoadTextureCutsFromTheTopLeft) {
    auto dir = testing_support::freshDir("displayObjectsPng");
    std::string file = (dir / "x.png").string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xffff0000);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);

    auto p = newProp(context);
    p->loadTexture(file);
    engine::Rect b = p->getBounds();
    EXPECT_EQ(b.xMin, -100);
    EXPECT_EQ(b.yMin, -50);
    EXPECT_EQ(b.xMax, 100);
    EXPECT_EQ(b.yMax, 50);
    p->loadTexture(file, 100, 100);
    auto deck = std::dynamic_pointer_cast<engine::QuadDeck>(p->getDeck());
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck->quad().rect.xMax, 50);
    EXPECT_DOUBLE_EQ(deck->quad().uv.xMax, 0.5); // the left half
    EXPECT_DOUBLE_EQ(deck->quad().uv.yMax, 1);   // at full height
    // Cached in the context under the file name.
    auto first = std::dynamic_pointer_cast<engine::QuadDeck>(p->getDeck())->texture();
    p->loadTexture(file);
    EXPECT_EQ(std::dynamic_pointer_cast<engine::QuadDeck>(p->getDeck())->texture(), first);
    try {
        p->loadTexture((dir / "missing.png").string());
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "file not found \"" + (dir / "missing.png").string() + "\"");
    }
}

TEST_F(DisplayObjectsTest, MovesAreOwnedByTheContextAndReusingSeeksMakeNothingNew) {
    auto p = newProp(context);
    p->setLoc(5, 5);
    auto record = p->moveLocReuse(10, 0, 1, Ease::Linear, nullptr);
    frames(61);
    EXPECT_NEAR(p->getLoc().x, 15, 1e-9);
    EXPECT_NEAR(p->getLoc().y, 5, 1e-9);
    EXPECT_TRUE(record.action->isDone());

    auto pulse = p->seekSclReuse(1.1, 1.1, 0.1, Ease::Linear, nullptr);
    ASSERT_TRUE(pulse.action);
    ASSERT_EQ(pulse.curves.size(), 2u);
    frames(7);
    EXPECT_NEAR(p->getScl().x, 1.1, 1e-9);
    auto again = p->seekSclReuse(1.0, 1.0, 0.1, Ease::Linear, &pulse);
    EXPECT_EQ(again.action, pulse.action);
    EXPECT_EQ(again.curves, pulse.curves);
    EXPECT_DOUBLE_EQ(again.curves[0]->key(1).value, 1.1); // from the current scale
    frames(7);
    EXPECT_NEAR(p->getScl().y, 1.0, 1e-9);
    ReuseData broken{pulse.action, {pulse.curves[0]}};
    EXPECT_THROW(p->seekSclReuse(1, 1, 0.1, Ease::Linear, &broken), Error);

    // A plain move is recorded by the context: emptying it stops the move.
    auto move = p->moveLoc(100, 0, 10);
    frames(2);
    EXPECT_TRUE(move->isActive());
    context->destroyObjects();
    EXPECT_TRUE(move->isDone());
    auto q = newProp(context);
    auto seek = q->seek(1, 2, 30, 2, 2, 0.5, Ease::EaseOut);
    auto colour = q->seekColor(0, 0, 0, 0, 0.5);
    frames(31);
    EXPECT_TRUE(seek->isDone());
    EXPECT_NEAR(q->getRot(), 30, 1e-9);
    EXPECT_NEAR(q->getColor().a, 0, 1e-6);
    EXPECT_TRUE(colour->isDone());
}

TEST_F(DisplayObjectsTest, DragAndCamera) {
    auto p = newProp(context);
    p->dragDown(100, 100);
    p->dragMove(110, 90); // right and up on the window: right and up in the world
    EXPECT_EQ(p->getLoc().x, 10);
    EXPECT_EQ(p->getLoc().y, 10);
    p->dragUp(110, 90);
    EXPECT_FALSE(p->getDragPoint());
    p->dragMove(200, 200); // no drag under way
    EXPECT_EQ(p->getLoc().x, 10);

    auto camera = newCamera(context);
    camera->dragDown(0, 0);
    camera->dragMove(10, 0);
    EXPECT_EQ(camera->getLoc().x, -10);
    EXPECT_EQ(camera->camera().nearPlane(), 1);
    EXPECT_EQ(camera->camera().farPlane(), -1);
    EXPECT_EQ(camera->getClassName(), "camera");
}

TEST_F(DisplayObjectsTest, SetAlphaGoesThroughTheCurrentSetColor) {
    auto p = newProp(context);
    double seen = -1;
    p->setColor.override([&](const auto&, double, double, double, double a) { seen = a; });
    p->setAlpha(0.75);
    EXPECT_EQ(seen, 0.75);
    EXPECT_EQ(p->getColor().a, 1); // the replaced setColor was not called
    EXPECT_EQ(p->getClassName(), "prop");
}

TEST_F(DisplayObjectsTest, LayerConversionUndoesTheTouchScaling) {
    struct Case {
        bool ios, ipad, retina;
        double published, world;
    };
    // A 960 x 640 view: a published x of 480 * scale lands on world x 0.
    const Case cases[] = {
        {true, false, false, 960, 0}, // iPhone without retina: doubled, halved back
        {true, true, true, 240, 0},   // retina iPad: halved, doubled back
        {false, false, true, 480, 0}, // others unchanged
    };
    for (const Case& c : cases) {
        resetPlatform();
        IOS = c.ios;
        IPAD = c.ipad;
        engine::device().retina = c.retina;
        auto layer = newLayer(context);
        EXPECT_NEAR(layer->wndToWorld(c.published, 320).x, c.world, 1e-9);
        engine::Vec2 raw = layer->worldToWnd(layer->wndToWorld(c.published, 320).x, 0);
        EXPECT_NEAR(raw.x, 480, 1e-9); // raw device coordinates
    }
    resetPlatform();
    engine::device().retina = true;
}

} // namespace displayObjectsTest
