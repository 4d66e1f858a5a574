// The navigation manager: loading screens, the exact order of goto, waiting
// for result events, the stacks and the render table, registration.
#include "common/objects/navMgr.h"
#include "common/libs/config.h"
#include "common/objects/sandbox.h"
#include "common/objects/thread.h"
#include "engine/renderTable.h"
#include "tests/displayObjectsFixture.h"
#include "tests/testSupport.h"

#include <nlohmann/json.hpp>

namespace navMgrTest {

using namespace nimbo;

// Checks how screens are loaded, entered and drawn, and how they wait for events. Scripts
// registered under test names build a screen when navMgr.load runs them; a goto then makes it
// current, rebuilds the render table and calls its run function. Steps that wait need a coroutine,
// so tests start those through inThread and advance the loop with frames(), while calls made
// straight from the test body show the behaviour without one. navMgr, the render table and the
// configuration are shared, so the fixture resets navMgr around each test.
class NavMgrTest : public testing_support::DisplayObjectsTest {
  protected:
    void SetUp() override {
        DisplayObjectsTest::SetUp();
        for (const char* module : {"common.objects.navState", "common.objects.navMgr"})
            safe::require(module);
        context = contextMgr.newContext();
        navMgr.reset();
        navMgr.init(*context);
    }
    void TearDown() override {
        DisplayObjectsTest::TearDown();
        navMgr.reset();
    }
    // Runs the function in a thread of the context.
    void inThread(std::function<void()> fn) { newThread(context)->run(std::move(fn)); }
    // A screen with one layer of its own.
    std::shared_ptr<NavState> screen() {
        registerScript("scenes/test/navPlain", [](Sandbox& sandbox, const ScriptArgs&) {
            auto context = sandbox.getContext();
            // The sandbox holds the new screen under the name given as load's second argument, so
            // the two strings must match.
            auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
            scene->pushLayer(newLayer(context));
        });
        return navMgr.load(context, "scene", "scenes/test/navPlain");
    }
    // Bare pointers for comparing order and identity; the table keeps ownership. The last entry is
    // the layer for forced props, which is there even when no prop is forced.
    static std::vector<const engine::Layer*> table() {
        std::vector<const engine::Layer*> layers;
        for (const auto& l : engine::RenderTable::instance().layers())
            layers.push_back(l.get());
        return layers;
    }
};

// A stack object with one layer.
struct Overlay : BaseObject, HasLayers {
    std::shared_ptr<Layer> layer;
    explicit Overlay(Context& c) : layer(newLayer(c)) {}
    std::vector<std::shared_ptr<Layer>> getLayers() const override { return {layer}; }
};

TEST_F(NavMgrTest, GotoRunsItsStepsInOrderAndClearsAStaleEvent) {
    std::vector<std::string> steps;
    auto nav = screen();
    nav->run = [&](NavState& n, const ScriptArgs& args) -> std::any {
        steps.push_back("run " + std::to_string(std::any_cast<int>(args.at(0))) + " event " +
                        (n.getEvent() ? std::to_string(*n.getEvent()) : "none"));
        return 42;
    };
    // The counter runs on across tests, so the callback compares against this starting value.
    int rebuildsBefore = engine::RenderTable::instance().rebuilds();
    std::any result;
    inThread([&] {
        steps.push_back("goto");
        result = navMgr.gotoWithCallback(
            nav,
            [&] {
                steps.push_back(std::string("callback, current ") +
                                (navMgr.current() == nav ? "set" : "unset") + ", table " +
                                (engine::RenderTable::instance().rebuilds() > rebuildsBefore
                                     ? "rebuilt"
                                     : "old"));
            },
            {7});
        steps.push_back("returned");
    });
    frames(1); // the thread starts: goto, callback, then the one-frame wait
    // The thread is now paused inside goto, between the callback and run, which leaves room to set
    // an event.
    ASSERT_EQ(steps.size(), 2u);
    nav->setEvent(3); // set during the wait: stale
    steps.push_back("frame");
    frames(1);
    const std::vector<std::string> expected = {"goto", "callback, current set, table rebuilt",
                                               "frame", "run 7 event none", "returned"};
    // The event 3 set during the pause is gone when run starts, so an event left from earlier
    // cannot end the new screen's first wait.
    EXPECT_EQ(steps, expected);
    // Whatever run returns comes back through the goto unchanged.
    EXPECT_EQ(std::any_cast<int>(result), 42);
}

TEST_F(NavMgrTest, GotoWithEventPresetsItAndOutsideACoroutineDoesNotWait) {
    auto nav = screen();
    nav->run = [](NavState& n, const ScriptArgs&) -> std::any { return n.waitEvent(); };
    std::optional<int> got;
    std::int64_t startFrame = 0, endFrame = 0;
    inThread([&] {
        startFrame = engine::Loop::instance().frame();
        // Unlike an event set by hand during the pause, the preset 5 survives until run, where
        // waitEvent takes it.
        got = std::any_cast<std::optional<int>>(navMgr.gotoWithEvent(nav, 5));
        endFrame = engine::Loop::instance().frame();
    });
    frames(4);
    EXPECT_EQ(got, 5);
    EXPECT_EQ(endFrame - startFrame, 2); // the goto frame wait, then the first check

    bool ran = false;
    nav->run = [&](NavState&, const ScriptArgs&) -> std::any {
        ran = true;
        return {};
    };
    // With no coroutine to pause, the frame wait is left out and run has finished when goTo
    // returns.
    navMgr.goTo(nav); // outside any coroutine: at once
    EXPECT_TRUE(ran);
    nav->run = nullptr;
    EXPECT_FALSE(navMgr.goTo(nav).has_value()); // no run: nothing
}

TEST_F(NavMgrTest, WaitEventFiltersPollsAndNeedsACoroutine) {
    auto nav = screen();
    // The 99 differs from every expected result, so an empty value later proves that waitEvent
    // returned and was assigned.
    std::optional<int> polled = 99, filtered;
    bool pollDone = false, filterDone = false;
    inThread([&] {
        // A poll function that returns true ends the wait without an event, and the result is
        // empty.
        polled = nav->waitEvent(std::nullopt, [] { return true; });
        pollDone = true;
    });
    frames(2);
    EXPECT_TRUE(pollDone);
    EXPECT_EQ(polled, std::nullopt);

    nav->setEvent(1);
    inThread([&] {
        filtered = nav->waitEvent(2);
        filterDone = true;
    });
    frames(3);
    EXPECT_FALSE(filterDone);
    EXPECT_EQ(nav->getEvent(), 1); // a non-matching event stays set
    // Setting 2 replaces the pending 1. The waiting thread sees the match on its next check,
    // returns it and clears the event.
    nav->setEvent(2);
    frames(1);
    EXPECT_TRUE(filterDone);
    EXPECT_EQ(filtered, 2);
    EXPECT_EQ(nav->getEvent(), std::nullopt);
    // The test body is not a coroutine and could not be resumed, so waiting here is an error.
    EXPECT_THROW(nav->waitEvent(), Error);
}

TEST_F(NavMgrTest, LoadRegistersWhatTheScriptMakesWithItsScreen) {
    std::shared_ptr<Prop> later;
    registerScript("scenes/test/navTwoProps", [&](Sandbox& sandbox, const ScriptArgs& args) {
        auto context = sandbox.getContext();
        auto scene = sandbox.get<std::shared_ptr<NavState>>("scene");
        EXPECT_EQ(std::any_cast<int>(args.at(0)), 11);
        auto layer = newLayer(context);
        scene->pushLayer(layer);
        newProp(context)->setLayer(layer);
        // A prop without a layer is registered too: what counts is being made during the load, not
        // being drawn.
        newProp(context);
        // The context is captured by value because run is called after this script has returned
        // and its local variable is gone.
        scene->run = [&later, context](NavState&, const ScriptArgs&) -> std::any {
            later = newProp(context);
            return {};
        };
    });
    auto nav = navMgr.load(context, "scene", "scenes/test/navTwoProps", {11});
    ASSERT_TRUE(nav);
    EXPECT_EQ(nav->getClassName(), "nav state");
    auto registered = navMgr.registeredWith(*nav);
    // One layer and two props, in the order they were made.
    ASSERT_EQ(registered.size(), 3u);
    EXPECT_EQ(registered[0]->getClassName(), "layer");
    EXPECT_EQ(registered[1]->getClassName(), "prop");
    EXPECT_EQ(navMgr.navStateOf(*nav), nullptr); // the screen itself: with no screen
    EXPECT_EQ(navMgr.loading(), nullptr);
    navMgr.goTo(nav);
    ASSERT_TRUE(later);
    // run starts after the load has ended, so what it makes belongs to no screen and the count
    // stays at 3.
    EXPECT_EQ(navMgr.navStateOf(*later), nullptr);
    EXPECT_EQ(navMgr.registeredWith(*nav).size(), 3u);

    try {
        navMgr.load(context, "scene", "scenes/test/none");
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "file not found \"scenes/test/none\"");
    }
    EXPECT_THROW(navMgr.load(nullptr, "scene", "scenes/test/navTwoProps"), Error);
    // A script that fails leaves no screen marked as loading.
    registerScript("scenes/test/navFails",
                   [](Sandbox&, const ScriptArgs&) { throw Error("boom"); });
    EXPECT_THROW(navMgr.load(context, "scene", "scenes/test/navFails"), Error);
    EXPECT_EQ(navMgr.loading(), nullptr);
    // Destroying a screen drops its registry entries and its currency.
    nav->destroy();
    // The test's shared pointer keeps the object alive after destroy(), so it can still be used to
    // look up its entries.
    EXPECT_TRUE(navMgr.registeredWith(*nav).empty());
    EXPECT_EQ(navMgr.current(), nullptr);
}

TEST_F(NavMgrTest, RenderTableOrderOfStacksAndScreen) {
    auto nav = screen();
    auto older = std::make_shared<Overlay>(*context);
    auto newer = std::make_shared<Overlay>(*context);
    auto under = std::make_shared<Overlay>(*context);
    auto underNewer = std::make_shared<Overlay>(*context);
    navMgr.pushForegroundObject(older);
    navMgr.pushForegroundObject(newer);
    navMgr.pushBackgroundObject(under);
    navMgr.pushBackgroundObject(underNewer);
    navMgr.pushForegroundObject(newBaseObject()); // no layers: nothing
    navMgr.goTo(nav);
    // Taken from the table itself, since the test has no other handle on the layer for forced
    // props.
    auto vram = table().back();
    // Background from the top, the screen, foreground from the top (newest lowest), forced props.
    std::vector<const engine::Layer*> expected = {
        &underNewer->layer->engineLayer(),   &under->layer->engineLayer(),
        &nav->getLayers()[0]->engineLayer(), &newer->layer->engineLayer(),
        &older->layer->engineLayer(),        vram};
    EXPECT_EQ(table(), expected);
    navMgr.popForegroundObject();       // the object without layers
    navMgr.pushForegroundObject(older); // twice: drawn twice
    // Two background layers, one for the screen, three foreground (older, newer, older) and the
    // forced props make 7. Pushing, popping and removing stack objects updates the table at once,
    // with no rebuild call.
    EXPECT_EQ(table().size(), 7u);
    navMgr.removeForegroundObject(older); // the first occurrence from the top
    EXPECT_EQ(table().size(), 6u);
    navMgr.clearBackgroundObjects();
    navMgr.clearForegroundObjects();
    // Only the screen's layer and the one for forced props remain.
    EXPECT_EQ(table().size(), 2u);
    // A layer pushed after goto is drawn only from the next rebuild.
    nav->pushLayer(newLayer(context));
    EXPECT_EQ(table().size(), 2u);
    navMgr.rebuildRenderTable();
    EXPECT_EQ(table().size(), 3u);
    // Destroying a stack object takes it off the stack (drawn until the next rebuild).
    navMgr.pushForegroundObject(newer);
    newer->destroy();
    // destroy() removes the object from the stack by itself; no explicit pop is needed.
    EXPECT_TRUE(navMgr.foregroundObjects().empty());
}

TEST_F(NavMgrTest, ForcedPropsAreDrawnLastAndPurgedAtTheNextRebuild) {
    auto nav = screen();
    auto forced = std::make_shared<engine::Prop>();
    inThread([&] { navMgr.forceIntoVRAM(forced); });
    // Gives the thread time to get through forceIntoVRAM before the goto rebuilds the table.
    frames(2);
    navMgr.goTo(nav);
    ASSERT_EQ(table().back()->size(), 1u);
    // Purging only marks a change for later. The next prop is forced in before the rebuild, so the
    // rebuild must drop the old one and keep the new one.
    navMgr.purgeVRAMProps();
    auto next = std::make_shared<engine::Prop>();
    inThread([&] { navMgr.forceIntoVRAM(next); });
    frames(2);
    EXPECT_TRUE(table().back()->contains(forced.get())); // the old list until the rebuild
    navMgr.goTo(nav);
    EXPECT_TRUE(table().back()->contains(next.get()));
    EXPECT_FALSE(table().back()->contains(forced.get()));
    EXPECT_THROW(navMgr.forceIntoVRAM(next), Error); // outside a coroutine
}

TEST_F(NavMgrTest, StartBackButtonAndConversion) {
    EXPECT_THROW(navMgr.start(nullptr), Error);
    bool ran = false;
    navMgr.start([&] { ran = true; });
    // start runs the function in a thread, so it needs frames to pass before the effect shows.
    frames(2);
    EXPECT_TRUE(ran);

    EXPECT_FALSE(navMgr.wndToWorld(0, 0)); // no layer anywhere
    navMgr.backButtonPressed();            // no current screen: ignored
    auto nav = screen();
    navMgr.goTo(nav);
    navMgr.backButtonPressed(); // no onBackButtonClick: ignored
    int presses = 0;
    // Adds 1 only when the handler receives the current screen itself, so the count checks the
    // argument as well as the call.
    nav->onBackButtonClick = [&](NavState& n) { presses += &n == nav.get(); };
    navMgr.backButtonPressed();
    EXPECT_EQ(presses, 1);
    auto w = navMgr.wndToWorld(480, 320);
    ASSERT_TRUE(w);
    // The window point 480,320 is the centre of the view, which maps to world x 0 under the
    // default camera.
    EXPECT_NEAR(w->x, 0, 1e-9);
    auto overlay = std::make_shared<Overlay>(*context);
    auto cam = newCamera(context);
    cam->setLoc(100, 0);
    overlay->layer->setCamera(cam);
    navMgr.pushForegroundObject(overlay); // the foreground's layer comes first
    // The overlay's camera is moved to x 100, so the same window point now gives 100. The screen's
    // own layer would still give 0, which shows whose layer was used; the next line checks the way
    // back.
    EXPECT_NEAR(navMgr.wndToWorld(480, 320)->x, 100, 1e-9);
    EXPECT_NEAR(navMgr.worldToWnd(100, 0)->x, 480, 1e-9);
}

TEST_F(NavMgrTest, ReportsBeforeEveryScreenChangeWhenAskedFor) {
    auto nav = screen();
    testing_support::LogCapture log;
    navMgr.goTo(nav);
    EXPECT_TRUE(log.lines().empty());
    // The switch is looked up at each goto, not once at init. It is turned off again straight
    // after the call because the configuration is shared with other tests.
    configSet("ENABLE_HISTOGRAM", true);
    navMgr.goTo(nav);
    configSet("ENABLE_HISTOGRAM", false);
    ASSERT_GE(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0], "");
    EXPECT_EQ(log.lines()[1], std::string(64, '-'));
    EXPECT_EQ(log.lines().back(), std::string(64, '-'));
    EXPECT_TRUE(log.contains("layer\t")); // the engine's objects by kind

    // Both reports, histogram first, come before the screen changes.
    testing_support::LogCapture both;
    configSet("ENABLE_HISTOGRAM", true);
    configSet("ENABLE_CONTEXT_REPORT", true);
    // The printed word marks the moment of the screen change in the log, so the reports can be
    // placed relative to it.
    navMgr.gotoWithCallback(nav, [] { print("callback"); });
    configSet("ENABLE_HISTOGRAM", false);
    configSet("ENABLE_CONTEXT_REPORT", false);
    const std::vector<std::string> lines = both.lines();
    // Gives the index of the first line starting with the prefix, or -1 when there is none.
    auto at = [&lines](const std::string& prefix) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return int(i);
        return -1;
    };
    // Checked first because a -1 for a missing report would pass as coming before the callback.
    ASSERT_GE(at("Report for context id"), 0);
    EXPECT_EQ(lines.front(), "");
    EXPECT_LT(at("layer\t"), at("Report for context id"));
    EXPECT_LT(at("Report for context id"), at("callback"));
    EXPECT_EQ(lines.back(), "callback");
}

TEST_F(NavMgrTest, LoadsDoNotNest) {
    std::shared_ptr<BaseObject> before, after;
    std::shared_ptr<NavState> inner;
    registerScript("scenes/test/navInner",
                   [](Sandbox& sandbox, const ScriptArgs&) { newProp(sandbox.getContext()); });
    registerScript("scenes/test/navOuter", [&](Sandbox& sandbox, const ScriptArgs&) {
        auto context = sandbox.getContext();
        before = newProp(context);
        // This load runs while the outer one is still in progress, so the inner screen itself is
        // registered with the outer one.
        inner = navMgr.load(context, "scene", "scenes/test/navInner");
        after = newProp(context);
    });
    auto outer = navMgr.load(context, "scene", "scenes/test/navOuter");
    EXPECT_EQ(navMgr.navStateOf(*before), outer);
    EXPECT_EQ(navMgr.navStateOf(*inner), outer); // made while the outer one loaded
    // Just the prop from the inner script; the one made before it stays with the outer screen.
    EXPECT_EQ(navMgr.registeredWith(*inner).size(), 1u);
    // The end of the inner load clears the loading mark and does not restore the outer screen. A
    // script that loads another screen must therefore make its own objects first if they are to be
    // registered with it.
    EXPECT_EQ(navMgr.navStateOf(*after), nullptr); // after the inner load: with none
}

} // namespace navMgrTest
