// The automatic player: glides, clicks, holds, drags and moves as the hooks ask.
#include "objects/testAi.h"
#include "common/objects/prop.h"
#include "common/objects/touchMgr.h"
#include "engine/loop.h"
#include "objects/globals.h"
#include "objects/testHud.h"
#include "objects/testMgr.h"
#include "tests/mediaObjectsFixture.h"

#include <cmath>

namespace testAiTest {

using namespace nimbo;
using engine::TouchPhase;

// One touch event as the listener saw it, with the frame it arrived on. Positions are window
// pixels with y growing downwards, unlike the world coordinates given to the props.
struct Touch {
    std::int64_t frame;
    TouchPhase phase;
    double x, y;
};

// Runs the whole chain: a test puts an item into a testMgr hook, the automatic player moves the
// overlay's pointer and sends touches, and the listener records them. The tests then judge the
// player by the frames and positions in that record.
class TestAiTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        makeGlobals();
        for (const char* module : {"objects.testHud", "objects.testMgr", "objects.testAi"})
            safe::require(module);
        context = contextMgr.newContext();
        testMgr.reset();
        testHud = newTestHud(context);
        testHud->setModeAi();
        layer = newLayer(context);
        listener = touchMgr.addListener(TouchMgr::EVENT_TOUCH, [this](const engine::TouchEvent& e) {
            touches.push_back({engine::Loop::instance().frame(), e.phase, e.x, e.y});
        });
        // Started last, so the pointer, the layer and the listener are in place before the
        // player's first frame and no touch goes unrecorded.
        testMgr.startAi(*context);
    }
    void TearDown() override {
        // The listener captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        touchMgr.removeListener(listener);
        touchMgr.reset();
        testMgr.reset();
        testHud.reset();
        setPrintFunction(nullptr);
        globals.reset();
        MediaObjectsTest::TearDown();
    }
    std::shared_ptr<Prop> boxAt(double x, double y) {
        auto prop = newProp(context);
        prop->setLoc(x, y);
        prop->setLayer(layer);
        return prop;
    }
    // Runs frames until a touch of the phase has been seen (at most `limit`).
    void runUntil(TouchPhase phase, int limit = 600) {
        for (int i = 0; i < limit && !seen(phase); ++i)
            frames(1);
    }
    bool seen(TouchPhase phase) const {
        for (const Touch& t : touches)
            if (t.phase == phase) return true;
        return false;
    }
    std::vector<Touch> of(TouchPhase phase) const {
        std::vector<Touch> found;
        for (const Touch& t : touches)
            if (t.phase == phase) found.push_back(t);
        return found;
    }
    // True once the player has used up every hook: no continue object and no pass or fail items
    // left.
    static bool hooksClear() {
        return !testMgr.getContinueObject() && testMgr.getPassConditions()->empty() &&
               testMgr.getFailConditions()->empty();
    }

    std::shared_ptr<Layer> layer;
    std::vector<Touch> touches;
    EventPublisher<const engine::TouchEvent&>::Listener listener;
};

TEST(TestAiGlide, TimeGrowsWithDistanceAboveAFloor) {
    struct Case {
        double distance, seconds;
    };
    // 800 units in 0.3 s is 0.000375 s per unit, which gives 0.075 s for 200. The same rate would
    // give 0.0375 s for 100, so there the floor of 0.05 s applies, as it does for no distance at
    // all.
    for (Case c : {Case{800, 0.3}, Case{200, 0.075}, Case{100, 0.05}, Case{0, 0.05}})
        EXPECT_DOUBLE_EQ(TestAi::glideTime(c.distance), c.seconds) << c.distance;
}

TEST_F(TestAiTest, AGlideOf800UnitsTakes18FramesAndAClickHoldsTheFingerDownFor12) {
    auto target = boxAt(0, 0);
    testHud->getPointer()->setLoc(-800, 0);
    testMgr.setScreenState(TestMgr::SCREEN_QUESTION_PASS);
    testMgr.setPass(target);
    std::int64_t start = engine::Loop::instance().frame();
    runUntil(TouchPhase::Up);
    auto downs = of(TouchPhase::Down), ups = of(TouchPhase::Up);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // One idle frame, then 0.3 s of glide at 60 frames a second.
    EXPECT_NEAR(double(downs[0].frame - start), 1 + 18, 1);
    // The hold is counted in frames from the press, so it is exact, while the glide before it is
    // allowed one frame either way.
    EXPECT_EQ(ups[0].frame - downs[0].frame, 12);
    EXPECT_NEAR(downs[0].x, 480, 1e-6); // the world origin in a 960 x 640 window
    EXPECT_NEAR(downs[0].y, 320, 1e-6);
    EXPECT_TRUE(hooksClear());
}

TEST_F(TestAiTest, AMenuContinueObjectIsClickedAndNoneLeavesThePlayerIdle) {
    testMgr.setScreenState(TestMgr::SCREEN_MENU_MAIN);
    // Half a second without a continue object shows that the player waits and does not click where
    // the pointer happens to be.
    frames(30);
    EXPECT_TRUE(touches.empty());
    testMgr.setContinue(boxAt(100, -100));
    runUntil(TouchPhase::Up);
    ASSERT_EQ(of(TouchPhase::Down).size(), 1u);
    // The world origin is at pixel 480, 320 and world y points up, so (100, -100) becomes 480 +
    // 100 = 580 and 320 + 100 = 420.
    EXPECT_NEAR(of(TouchPhase::Down)[0].x, 580, 1e-6);
    EXPECT_NEAR(of(TouchPhase::Down)[0].y, 420, 1e-6);
    EXPECT_TRUE(hooksClear());
}

TEST_F(TestAiTest, AHoldLastsExactlyWhileItsItemStaysListed) {
    auto button = boxAt(0, 0);
    testMgr.setScreenState(TestMgr::SCREEN_QUESTION_PASS);
    testMgr.setPass(TestCondition::holdOn(button));
    runUntil(TouchPhase::Down);
    ASSERT_TRUE(seen(TouchPhase::Down));
    // Ten times the 12 frames of a click, so an ordinary click would have lifted long before.
    frames(120);
    EXPECT_FALSE(seen(TouchPhase::Up));
    std::int64_t change = engine::Loop::instance().frame();
    testMgr.setPass(button); // the hold item leaves its list
    frames(2);
    ASSERT_EQ(of(TouchPhase::Up).size(), 1u);
    EXPECT_LE(of(TouchPhase::Up)[0].frame - change, 1);
    // The plain button item that replaced the hold is cleared as well. Two frames are too few for
    // a click of its own, so it went with the release.
    EXPECT_TRUE(hooksClear());
}

TEST_F(TestAiTest, ADragMovesOnEveryFrameOfItsGlideAndLiftsAtTheTarget) {
    auto piece = boxAt(0, 0);
    testMgr.setScreenState(TestMgr::SCREEN_QUESTION_PASS);
    testMgr.setPass(TestCondition::dragTo(piece, 200, 0));
    runUntil(TouchPhase::Up);
    auto downs = of(TouchPhase::Down), moves = of(TouchPhase::Move), ups = of(TouchPhase::Up);
    ASSERT_EQ(downs.size(), 1u);
    ASSERT_EQ(ups.size(), 1u);
    // 200 units take 0.075 s: one move on each frame of the glide, the last at its end.
    ASSERT_GE(moves.size(), 4u);
    ASSERT_LE(moves.size(), 6u);
    // The first move comes one frame after the press and the rest follow without a gap; a skipped
    // or doubled frame would break the sequence.
    for (std::size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(moves[i].frame, downs[0].frame + std::int64_t(i) + 1);
    EXPECT_NEAR(moves.back().x, 680, 1e-6);
    EXPECT_NEAR(ups[0].x, 680, 1e-6);
    EXPECT_NEAR(ups[0].y, 320, 1e-6);
    EXPECT_TRUE(hooksClear());
}

TEST_F(TestAiTest, MovesAndNothingItemsTouchNothingButClearTheHooks) {
    testMgr.setScreenState(TestMgr::SCREEN_QUESTION_PASS);
    testMgr.setPass(TestCondition::moveTo(100, 50));
    frames(30);
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(hooksClear());
    // The pointer did travel to the point, so the lack of touches does not mean that the item was
    // ignored.
    EXPECT_NEAR(testHud->getPointer()->getLoc().x, 100, 1e-6);
    testMgr.setPass(std::nullopt);
    frames(3);
    EXPECT_TRUE(touches.empty());
    EXPECT_TRUE(hooksClear());
}

TEST_F(TestAiTest, AClickOnAWorldPointUsesThePointersLayer) {
    testMgr.setScreenState(TestMgr::SCREEN_QUESTION_FAIL);
    // The item has no prop and so no layer to convert by. The world point (-480, 320) is the top
    // left corner of the window, which makes the expected pixel 0, 0.
    testMgr.setFail(TestCondition::clickAt(-480, 320));
    runUntil(TouchPhase::Up);
    ASSERT_EQ(of(TouchPhase::Down).size(), 1u);
    EXPECT_NEAR(of(TouchPhase::Down)[0].x, 0, 1e-6);
    EXPECT_NEAR(of(TouchPhase::Down)[0].y, 0, 1e-6);
}

TEST_F(TestAiTest, AMovingTargetIsReaimed) {
    auto target = boxAt(300, 0);
    testHud->getPointer()->setLoc(-400, 0);
    testMgr.setScreenState(TestMgr::SCREEN_QUESTION_PASS);
    testMgr.setPass(target);
    // The 700 units take 0.2625 s, nearly 16 frames, so after 5 the pointer is still on its way.
    frames(5);
    target->setLoc(-300, 100); // moves during the glide
    runUntil(TouchPhase::Up);
    ASSERT_EQ(of(TouchPhase::Down).size(), 1u);
    // The new place (-300, 100) maps to 480 - 300 = 180 and 320 - 100 = 220. A click at the old
    // place would have landed at 780, 320.
    EXPECT_NEAR(of(TouchPhase::Down)[0].x, 180, 1e-6);
    EXPECT_NEAR(of(TouchPhase::Down)[0].y, 220, 1e-6);
}

} // namespace testAiTest
