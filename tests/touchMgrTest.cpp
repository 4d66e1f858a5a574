// touchMgr's gates and scaling, and the Android event bridge.
#include "common/objects/touchMgr.h"
#include "common/libs/safe.h"
#include "common/objects/androidMgr.h"
#include "common/platform/environment.h"
#include "engine/coroutine.h"
#include "engine/device.h"
#include "engine/input.h"
#include "engine/loop.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>

namespace touchMgrTest {

using engine::TouchPhase;
using nimbo::touchMgr;

// Feeds touches and Android life cycle events into the global managers and compares what their
// listeners receive, written as short strings. Published subscribes while it lives and on
// destruction puts back the shared state that the touch tests change: the manager, the platform
// flags, the retina setting and the input. The Android test registers its own listeners, cleans up
// by hand, and runs a coroutine to follow a link out of the app and back.
struct Published {
    std::vector<std::string> events;
    nimbo::TouchMgr::Listener listener;
    Published() {
        listener =
            touchMgr.addListener(nimbo::TouchMgr::EVENT_TOUCH, [this](const engine::TouchEvent& e) {
                // One string per event: phase, finger index, x and y cut to whole numbers, tap
                // count, as in "down 0 480,320 1".
                events.push_back(std::string(engine::touchPhaseName(e.phase)) + " " +
                                 std::to_string(e.index) + " " + std::to_string(int(e.x)) + "," +
                                 std::to_string(int(e.y)) + " " + std::to_string(e.tapCount));
            });
    }
    ~Published() {
        // The listener's function holds this, so it has to go before the object does.
        touchMgr.removeListener(listener);
        touchMgr.reset();
        nimbo::resetPlatform();
        engine::device().retina = true;
        engine::Input::instance().reset();
    }
};

TEST(TouchMgr, ScalesDeviceTouchesOnIPhoneWithoutRetinaAndOnRetinaIPad) {
    struct Case {
        bool ios, ipad, retina;
        double x, y;
        const char* expect;
    };
    const Case cases[] = {
        {true, false, false, 240, 160, "down 0 480,320 1"},  // iPhone, no retina: doubled
        {true, false, true, 240, 160, "down 0 240,160 1"},   // retina iPhone: unchanged
        {true, true, true, 1024, 768, "down 0 512,384 1"},   // retina iPad: halved
        {true, true, false, 512, 384, "down 0 512,384 1"},   // iPad without retina
        {false, false, false, 240, 160, "down 0 240,160 1"}, // every other build
    };
    for (const Case& c : cases) {
        // Made inside the loop, so that its destructor resets flags and events between cases.
        Published got;
        nimbo::IOS = c.ios;
        nimbo::IPAD = c.ipad;
        engine::device().retina = c.retina;
        touchMgr.init();
        // A touch of the platform's sensor and an injected one pass the same way.
        engine::Input::instance().touchSensor().report({TouchPhase::Down, 0, c.x, c.y, 1});
        touchMgr.simulateEvent(TouchPhase::Down, 0, c.x, c.y, 1);
        EXPECT_EQ(got.events, (std::vector<std::string>{c.expect, c.expect}));
    }
}

TEST(TouchMgr, GatesDropEverythingWhileOffAndHigherFingersWhileMultiTouchIsOff) {
    Published got;
    touchMgr.setEnabled(false);
    touchMgr.simulateEvent(TouchPhase::Down, 0, 1, 1, 1);
    touchMgr.simulateEvent(TouchPhase::Up, 0, 1, 1, 1);
    touchMgr.setEnabled(true);
    touchMgr.setMultiEnabled(false);
    touchMgr.simulateEvent(TouchPhase::Down, 1, 2, 2, 1);
    touchMgr.simulateEvent(TouchPhase::Down, 0, 3, 3, 2);
    touchMgr.setMultiEnabled(true);
    // This finger's down was dropped above, yet its move passes: the gate judges each event alone,
    // by the setting of the moment.
    touchMgr.simulateEvent(TouchPhase::Move, 1, 4, 4, 1);
    EXPECT_EQ(got.events, (std::vector<std::string>{"down 0 3,3 2", "move 1 4,4 1"}));
}

TEST(AndroidDevice, BridgesBackKeyLifeCycleAndWaitsForTheReturnFromALink) {
    engine::Input& input = engine::Input::instance();
    input.reset();
    nimbo::safe::require("common.platform.androidDevice");
    ASSERT_TRUE(nimbo::androidMgr);
    std::vector<std::string> got;
    for (int id : {nimbo::AndroidMgr::EVENT_BACK_BUTTON_PRESSED,
                   nimbo::AndroidMgr::EVENT_END_SESSION, nimbo::AndroidMgr::EVENT_START_SESSION})
        nimbo::androidMgr->addListener(id, [&got, id](bool resumed) {
            got.push_back(std::to_string(id) + (resumed ? " resumed" : ""));
        });
    EXPECT_TRUE(input.lifecycle().backPressed()); // handled: the platform does nothing more
    input.lifecycle().end();
    // The true given here reaches the listener as resumed; the back key and the end arrive with
    // false, so the first two entries have no suffix.
    input.lifecycle().start(true);
    EXPECT_EQ(got, (std::vector<std::string>{"1", "2", "3 resumed"}));

    testing_support::LogCapture log;
    // Outside a coroutine there is nothing to suspend, so openLink throws, and does so before it
    // writes its log line.
    EXPECT_THROW(input.lifecycle().openLink("http://example.test/"), nimbo::Error);
    EXPECT_FALSE(log.contains("open link"));

    bool returned = false;
    auto coroutine = engine::Coroutine::create([&] {
        input.lifecycle().openLink("http://example.test/");
        returned = true;
    });
    coroutine->resume();
    EXPECT_TRUE(log.contains("open link http://example.test/"));
    // Being resumed isn't enough to get past openLink: it goes on waiting until the return has
    // been delivered.
    for (int frame = 0; frame < 3; ++frame)
        coroutine->resume();
    EXPECT_FALSE(returned); // suspended while the user is in the other app
    input.deliverDue(0);    // the app leaves and comes back
    coroutine->resume();
    EXPECT_TRUE(returned);
    input.reset();
    // The listeners hold a reference to the local got, so the manager is dropped before the test
    // ends.
    nimbo::androidMgr.reset();
}

} // namespace touchMgrTest
