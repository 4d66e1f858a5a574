// Buttons with their cancel radius, and the Rect and Circle shapes.
#include "common/objects/button.h"
#include "common/objects/circle.h"
#include "common/objects/layer.h"
#include "common/objects/navMgr.h"
#include "common/objects/rect.h"
#include "tests/mediaObjectsFixture.h"

namespace buttonShapeTest {

using namespace nimbo;

// Fixture with a 100 by 100 button on a layer and a cancel radius of 150. The hooks append their
// short names to calls, so a test can compare the exact order in which the button fires them.
class ButtonTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        layer = newLayer(context);
        button = newButton(context);
        button->setSize(100, 100);
        button->setLayer(layer);
        button->setCancelRadius(150);
        // One loop gives all six hooks the same recorder; comparing the hook's address picks its
        // name. The name is captured by value because the local string ends with each turn, while
        // the hook runs later.
        for (auto* hook : {&button->onTouchDown, &button->onTouchMove, &button->onTouchUp,
                           &button->onTouchCancel, &button->onTouchCancelRadiusExit,
                           &button->onTouchCancelRadiusEnter}) {
            std::string name = hook == &button->onTouchDown               ? "down"
                               : hook == &button->onTouchMove             ? "move"
                               : hook == &button->onTouchUp               ? "up"
                               : hook == &button->onTouchCancel           ? "cancel"
                               : hook == &button->onTouchCancelRadiusExit ? "exit"
                                                                          : "enter";
            *hook = [this, name](double, double, int) { calls.push_back(name); };
        }
    }
    // Touches at world points, as window coordinates.
    int down(double x, double y) {
        // The handlers take window coordinates, so the point is converted first. The fixture's own
        // layer does this, which keeps the helper usable after a test has taken the button off its
        // layer.
        engine::Vec2 w = layer->worldToWnd(x, y);
        return button->handleTouchDown(w.x, w.y, 0);
    }
    void move(double x, double y) {
        engine::Vec2 w = layer->worldToWnd(x, y);
        button->handleTouchMove(w.x, w.y, 0);
    }
    void up(double x, double y) {
        engine::Vec2 w = layer->worldToWnd(x, y);
        button->handleTouchUp(w.x, w.y, 0);
    }
    std::shared_ptr<Layer> layer;
    std::shared_ptr<Button> button;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(ButtonTest, LeavingAndReenteringTheCancelRadiusThenReleasing) {
    EXPECT_EQ(down(10, 0), NavMgr::TOUCH_CAPTURE);
    EXPECT_TRUE(button->isDown());
    // x 160 is 150 from the press at 10 but 160 from the button's centre. As exactly 150 does not
    // count as outside, the exit shows that the radius is measured from the centre, not from the
    // press.
    move(160, 0);
    EXPECT_TRUE(button->isPendingCancel());
    move(170, 0); // still outside: no second exit
    move(100, 0);
    EXPECT_FALSE(button->isPendingCancel());
    up(100, 0);
    // A crossing hook fires before the move hook of the same touch: 160 gives exit then move, 170
    // gives move alone, 100 gives enter then move.
    EXPECT_EQ(calls, (Calls{"down", "exit", "move", "move", "enter", "move", "up"}));
    EXPECT_TRUE(button->isUp());

    calls.clear();
    down(10, 0);
    move(160, 0);
    // A release while a cancel is pending fires the cancel hook in place of the up hook, and
    // clears the pending state.
    up(160, 0);
    EXPECT_EQ(calls, (Calls{"down", "exit", "move", "cancel"}));
    EXPECT_FALSE(button->isPendingCancel());

    calls.clear();
    down(0, 0);
    move(150, 0); // exactly on the radius is not beyond it
    up(150, 0);
    EXPECT_EQ(calls, (Calls{"down", "move", "up"}));
}

TEST_F(ButtonTest, WithoutARadiusEveryReleaseIsAClickAndOutsideIsNotTaken) {
    button->setCancelRadius(std::nullopt);
    EXPECT_EQ(down(80, 0), 0); // outside the 100 x 100 bounds
    EXPECT_TRUE(button->isUp());
    down(0, 0);
    move(400, 300);
    up(400, 300);
    EXPECT_EQ(calls, (Calls{"down", "move", "up"}));
    // Half the width is 50, so x 80 missed above; a padding of 40 extends the reach to 90 and the
    // same point is taken.
    button->setHitPadding(40);
    EXPECT_EQ(down(80, 0), NavMgr::TOUCH_CAPTURE);
    button->setLayer(nullptr);
    up(0, 0);
    EXPECT_EQ(down(0, 0), 0); // no layer: never takes a touch
}

TEST_F(ButtonTest, SwitchedOffTouchesStillCaptureWithoutHooksAndSharingShares) {
    // Switching touch off silences the hooks only: the button still captures, goes down and tracks
    // the cancel radius.
    button->setTouchEnabled(false);
    EXPECT_EQ(down(0, 0), NavMgr::TOUCH_CAPTURE);
    EXPECT_TRUE(button->isDown());
    move(200, 0);
    EXPECT_TRUE(button->isPendingCancel());
    up(200, 0);
    EXPECT_TRUE(calls.empty());
    button->setTouchEnabled(true);
    button->setShareTouch(true);
    EXPECT_EQ(down(0, 0), NavMgr::TOUCH_SHARE);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(button->getClassName(), "button");
    button->destroy();
    EXPECT_FALSE(button->isDown());
}

TEST_F(ButtonTest, RectAndCircleDrawingColourBoundsAndDefaults) {
    auto rect = newRect(context);
    EXPECT_EQ(rect->getClassName(), "rect");
    engine::Rect b = rect->getBounds();
    EXPECT_EQ(b.xMin, -64);
    EXPECT_EQ(b.yMax, 64);
    EXPECT_TRUE(rect->getFill());
    EXPECT_EQ(rect->getDrawColor(), (engine::Color{1, 1, 1, 1}));
    rect->setAlpha(0.75);
    // The drawing colour has alpha multiplied into every part, while getColor keeps the colour as
    // it was set. 0.75 is exact in a float, so plain equality holds.
    EXPECT_EQ(rect->getDrawColor(), (engine::Color{0.75f, 0.75f, 0.75f, 0.75f}));
    EXPECT_EQ(rect->getColor(), (engine::Color{1, 1, 1, 1}));
    rect->setSize(200, 100);
    b = rect->getBounds();
    EXPECT_EQ(b.xMin, -100);
    EXPECT_EQ(b.yMin, -50);
    rect->setBounds(10, 40, -10, -40); // any two opposite corners
    rect->setLayer(layer);
    // The corners span x from -10 to 10 and y from -40 to 40, so (5, -30) is inside and x 15 is
    // not.
    EXPECT_TRUE(rect->inside(5, -30));
    EXPECT_FALSE(rect->inside(15, 0));

    auto circle = newCircle(context);
    EXPECT_EQ(circle->getClassName(), "circle");
    EXPECT_EQ(circle->getRadius(), 64);
    circle->setRadius(30);
    b = circle->getBounds();
    EXPECT_EQ(b.xMin, -30);
    EXPECT_EQ(b.yMax, 30);
}

} // namespace buttonShapeTest
