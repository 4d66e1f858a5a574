// Touch routing through real layers and props: layer order, priority, a
// prop on no layer, a hidden prop reached through its screen, a camera.
#include "common/objects/touchRoutingScene.h"
#include "common/objects/androidMgr.h"
#include "common/objects/navMgr.h"
#include "common/objects/sandbox.h"
#include "common/objects/touchMgr.h"
#include "common/platform/environment.h"
#include "engine/input.h"
#include "engine/renderTable.h"
#include "tests/displayObjectsFixture.h"

#include <map>

namespace touchRoutingSceneTest {

using engine::TouchPhase;
using nimbo::ObjectPtr;

// A screen of a manager of its own: the current nav state, with layers and
// the objects registered with it.
class TouchRoutingScene : public testing_support::DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        nimbo::safe::require("common.objects.navState");
        context = nimbo::contextMgr.newContext();
        screen = nimbo::newNavState(context);
        nav.goTo(screen); // outside a coroutine: at once
    }
    void TearDown() override {
        DisplayObjectsTest::TearDown();
        engine::RenderTable::instance().clear(); // the manager's goTo filled it
    }
    std::shared_ptr<nimbo::Prop> prop(const std::string& name, std::shared_ptr<nimbo::Layer> layer,
                                      double x, double y, int priority) {
        auto p = nimbo::newProp(context);
        p->setSize(100, 100);
        p->setLoc(x, y);
        p->setPriority(priority);
        if (layer) p->setLayer(layer);
        p->onTouchDown = [this, name](double, double, int) { got.push_back(name); };
        nav.registerObjectSpecial(*p, screen);
        return p;
    }
    // The first object to take a touch-down at a window point.
    std::string touch(double x, double y) {
        got.clear();
        nimbo::route(router, {TouchPhase::Down, 0, x, y, 1}, nav);
        nimbo::route(router, {TouchPhase::Up, 0, x, y, 1}, nav);
        return got.empty() ? "nobody" : got.front();
    }

    nimbo::NavMgr nav;
    std::shared_ptr<nimbo::NavState> screen;
    nimbo::TouchRouter router;
    std::vector<std::string> got;
};

TEST_F(TouchRoutingScene, TopmostLayerFirstThenPriorityThenRegisteredObjects) {
    auto lower = nimbo::newLayer(context), upper = nimbo::newLayer(context);
    screen->pushLayer(lower);
    screen->pushLayer(upper);
    auto top = prop("top", upper, 0, 0, 1);
    auto high = prop("high", lower, 0, 0, 5);
    auto low = prop("low", lower, 30, 0, 3);
    auto hidden = prop("hidden", lower, 300, 0, 9);
    hidden->setVisible(false);
    auto loose = prop("loose", nullptr, 0, 0, 0);
    // The world point (0, 0) is window pixel (480, 320); x 300 is window x 780.
    EXPECT_EQ(touch(480, 320), "top");
    top->setTouchEnabled(false);
    EXPECT_EQ(touch(480, 320), "high");
    high->setPriority(1);
    EXPECT_EQ(touch(480, 320), "low");
    EXPECT_EQ(touch(780, 320), "hidden"); // not drawn, yet it takes touches where it stands
    hidden->setTouchEnabled(false);
    EXPECT_EQ(touch(780, 320), "loose"); // on no layer: no hit test
    loose->setTouchEnabled(false);
    EXPECT_EQ(touch(780, 320), "nobody");

    // The props offered are those in the screen rectangle moved by the camera.
    auto camera = nimbo::newCamera(context);
    upper->setCamera(camera);
    camera->setLoc(1000, 0);
    top->setTouchEnabled(true);
    top->setLoc(1000, 0);
    EXPECT_EQ(touch(480, 320), "top");
    top->setLoc(0, 0); // out of the camera's view: the touch lands beside it
    EXPECT_EQ(touch(480, 320), "low");
}

TEST_F(TouchRoutingScene, HitTestsFollowAParentGroupMirroringAndPadding) {
    auto layer = nimbo::newLayer(context);
    screen->pushLayer(layer);
    // A 100 x 20 bar in a group at world (200, 0) turned upright: it spans
    // world x 190 to 210 and y -50 to 50 (window x 680 is world x 200).
    auto group = nimbo::newGroup(context);
    group->setLoc(200, 0);
    group->setRot(90);
    auto bar = prop("bar", layer, 0, 0, 1);
    bar->setSize(100, 20);
    bar->setGroup(group);
    struct Case {
        const char* name;
        std::function<void()> change;
        double x, y; // window pixels
        const char* expect;
    };
    const Case cases[] = {
        {"on the upright bar", [] {}, 680, 280, "bar"},
        {"where the bar would lie unturned", [] {}, 720, 320, "nobody"},
        {"mirrored group: still upright over the same place", [&] { group->setScl(-1, 1); }, 680,
         360, "bar"},
        {"padding in the bar's own units reaches beside it", [&] { bar->setHitPadding(15); }, 702,
         320, "bar"},
        {"but not beyond the padding", [] {}, 706, 320, "nobody"},
        {"a group scaled to nothing takes the bar's touches away", [&] { group->setScl(0, 0); },
         680, 320, "nobody"},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(touch(c.x, c.y), c.expect) << c.name;
    }
}

// navMgr with touch routing attached, as start-up leaves it.
class TouchRoutingNav : public testing_support::DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        for (const char* module :
             {"common.objects.touchMgr", "common.objects.navState", "common.objects.navMgr"})
            nimbo::safe::require(module);
        context = nimbo::contextMgr.newContext();
        nimbo::navMgr.reset();
        nimbo::touchRouter().reset();
        nimbo::navMgr.init(*context);
    }
    void TearDown() override {
        DisplayObjectsTest::TearDown();
        nimbo::navMgr.reset();
        nimbo::touchRouter().reset();
        nimbo::touchMgr.reset();
    }
    // A stack object with one layer whose hooks log its name.
    struct Overlay : nimbo::BaseObject, nimbo::HasLayers {
        std::shared_ptr<nimbo::Layer> layer;
        explicit Overlay(nimbo::Context& c) : layer(nimbo::newLayer(c)) {}
        std::vector<std::shared_ptr<nimbo::Layer>> getLayers() const override { return {layer}; }
    };
    std::shared_ptr<Overlay> overlay(const std::string& name, bool share) {
        auto o = std::make_shared<Overlay>(*context);
        o->setShareTouch(share);
        o->onTouchDown = [this, name](double, double, int) { got.push_back(name + " down"); };
        o->onTouchUp = [this, name](double, double, int) { got.push_back(name + " up"); };
        return o;
    }
    static void tap() {
        nimbo::touchMgr.simulateEvent(TouchPhase::Down, 0, 480, 320, 1);
        nimbo::touchMgr.simulateEvent(TouchPhase::Up, 0, 480, 320, 1);
    }
    std::vector<std::string> got;
};

TEST_F(TouchRoutingNav, WithinAStackTheNewestObjectIsOfferedTouchesFirst) {
    auto older = overlay("older", true), newer = overlay("newer", true);
    auto back = overlay("back", true);
    nimbo::navMgr.pushForegroundObject(older);
    nimbo::navMgr.pushForegroundObject(newer);
    nimbo::navMgr.pushBackgroundObject(back);
    tap();
    // All share: nobody captures, and the release goes to the sharers in the order they took it.
    EXPECT_EQ(got, (std::vector<std::string>{"newer down", "older down", "back down", "newer up",
                                             "older up", "back up"}));
    got.clear();
    newer->setShareTouch(false); // now it captures: nothing below hears of the touch
    tap();
    EXPECT_EQ(got, (std::vector<std::string>{"newer down", "newer up"}));
}

TEST_F(TouchRoutingNav, ADestroyedCapturerGetsNoReleaseThroughNavMgr) {
    auto capturer = overlay("capturer", false);
    nimbo::navMgr.pushForegroundObject(capturer);
    nimbo::touchMgr.simulateEvent(TouchPhase::Down, 0, 480, 320, 1);
    EXPECT_EQ(nimbo::touchRouter().capturer(0), capturer);
    nimbo::navMgr.unregisterObject(*capturer); // what its destroy does
    EXPECT_EQ(nimbo::touchRouter().capturer(0), nullptr);
    nimbo::touchMgr.simulateEvent(TouchPhase::Up, 0, 480, 320, 1);
    EXPECT_EQ(got, (std::vector<std::string>{"capturer down"}));
}

TEST_F(TouchRoutingNav, TheAndroidBackButtonReachesTheCurrentScreen) {
    nimbo::ANDROID = true;
    engine::Input::instance().reset();
    nimbo::safe::require("common.platform.androidDevice");
    nimbo::navMgr.init(*context); // as start-up does after the bridge is in place
    int clicks = 0;
    nimbo::registerScript("scenes/test/touchBack",
                          [](nimbo::Sandbox&, const nimbo::ScriptArgs&) {});
    auto nav = nimbo::navMgr.load(context, "scene", "scenes/test/touchBack");
    nav->onBackButtonClick = [&](nimbo::NavState&) { ++clicks; };
    engine::Input::instance().lifecycle().backPressed(); // no current screen yet: ignored
    nimbo::navMgr.goTo(nav);                             // outside a coroutine: at once
    engine::Input::instance().lifecycle().backPressed();
    EXPECT_EQ(clicks, 1);
    nimbo::resetPlatform();
    nimbo::androidMgr.reset();
    engine::Input::instance().reset();
}

} // namespace touchRoutingSceneTest
