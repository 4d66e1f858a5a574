// The fail and checkpoint screens, run as the episode flow runs them: their
// layouts, their buttons, the review prompt per platform and the order of its
// save and store link.
#include "common/libs/config.h"
#include "common/objects/button.h"
#include "common/objects/navState.h"
#include "common/objects/sandbox.h"
#include "common/objects/textbox.h"
#include "common/platform/environment.h"
#include "engine/device.h"
#include "engine/input.h"
#include "engine/nativeDialog.h"
#include "objects/fail.h"
#include "objects/globals.h"
#include "objects/stateMgr.h"
#include "objects/testMgr.h"
#include "tests/testSupport.h"
#include "tests/widgetsFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace menuScreensTest {

using namespace nimbo;
using engine::TouchPhase;

// Runs a screen on a script thread while the test drives the frames and touches. A test calls
// show(), acts through tap() or touch(), advances some frames, then reads done and result. The
// lookups find a screen's objects by sprite and height, since the screens give out no handles to
// most of them.
class MenuScreensTest : public testing_support::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        for (const char* module :
             {"objects.episodeMgr", "objects.stateMgr", "objects.metricMgr", "objects.testMgr"})
            safe::require(module);
        context = contextMgr.newContext();
        // Named after the running test, so saved states of different tests stay apart.
        dir = testing_support::freshDir(
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Set before the state manager is initialised, so its game state is kept in the test's
        // directory, where ratedOnDisk() looks for it.
        engine::device().documentsDir = dir.string();
        stateMgr.reset();
        stateMgr.init(*context);
        makeGlobals();
        globals->curEpisodeIndex = 1;
        // Scene 2 gives the fail screen its ordinary layout. Scene 1 has one of its own, without
        // Continue and the apples.
        globals->curSceneIndex = 2;
        testMgr.reset();
        engine::NativeDialog::instance().reset();
        Fail::resetBuzz();
    }
    void TearDown() override {
        // These are globals, and the review test leaves some of them set: its last row ends with
        // DEVICE and ANDROID true.
        DEVICE = IOS = ANDROID = AMAZON = false;
        // A link opener captures locals of its test. The review test drops it after each round,
        // but a failed ASSERT leaves before that point, so it is dropped here too.
        engine::Input::instance().lifecycle().reset();
        engine::NativeDialog::instance().reset();
        WidgetsTest::TearDown();
        globals.reset();
        stateMgr.reset();
        testMgr.reset();
        engine::device().documentsDir.clear();
    }
    // Loads a screen and shows it on a thread, as the flow does; `result` is
    // set when its run returns.
    std::shared_ptr<NavState> show(const std::string& file, ScriptArgs fileArgs,
                                   ScriptArgs runArgs) {
        auto screen = navMgr.load(context, "scene", file, std::move(fileArgs));
        layer = screen->getLayers().front();
        // goTo() returns only when the screen raises an event, so it needs a thread of its own
        // while the test goes on. The screen and its arguments are captured by value because that
        // thread outlives this call.
        newThread(context)->run([this, screen, runArgs] {
            std::any r = navMgr.goTo(screen, runArgs);
            // The pointer form of any_cast gives null for another type instead of throwing. In
            // that case result keeps its earlier value.
            if (auto* e = std::any_cast<std::optional<int>>(&r)) result = *e;
            done = true;
        });
        frames(3);
        return screen;
    }
    void tap(double x, double y) {
        touch(TouchPhase::Down, x, y);
        touch(TouchPhase::Up, x, y);
    }
    // The registered object of the screen showing one of the sprites.
    std::shared_ptr<Prop> propShowing(const NavState& screen, std::initializer_list<int> sprites,
                                      double y) {
        // Returns the first match in registration order, or null. Height is part of the key
        // because several objects may show the same sprite. The exact comparison needs y to be
        // given just as the layout places it.
        for (const auto& object : navMgr.registeredWith(screen))
            if (auto prop = std::dynamic_pointer_cast<Prop>(object))
                for (int sprite : sprites)
                    if (prop->getIndex() == sprite && prop->getLoc().y == y) return prop;
        return nullptr;
    }
    // The fail screen's sheet, as its snail shows it.
    std::shared_ptr<engine::Deck> sheet(const NavState& screen) {
        // For the fail screen only: the snail must be showing sprite 15 at height 0, as the
        // lookup's result is used without a null check.
        return propShowing(screen, {15}, 0)->getDeck();
    }
    // Height alone could match other props, so the deck must be the fail screen's too. The result
    // is in registration order, which the tests read as left to right.
    std::vector<std::shared_ptr<Prop>> apples(const NavState& screen) {
        std::vector<std::shared_ptr<Prop>> found;
        for (const auto& object : navMgr.registeredWith(screen))
            if (auto prop = std::dynamic_pointer_cast<Prop>(object))
                if (prop->getLoc().y == 250 && prop->getDeck() == sheet(screen))
                    found.push_back(prop);
        return found;
    }
    // Reads the file afresh, so it tells what has been saved and not what the state manager holds
    // in memory. The match is on exact text, including the single space after the colon. With no
    // file the text is empty and the answer is false.
    bool ratedOnDisk() const {
        std::ifstream in(dir / "gamestate.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.find("\"haveRatedApp\": true") != std::string::npos;
    }

    std::filesystem::path dir;
    std::optional<int> result;
    bool done = false;
};

TEST_F(MenuScreensTest, FailLayoutsByContinuesAndScene) {
    struct Case {
        int continues, scene;
        std::vector<int> apples; // sprites, empty when hidden
        int continueSprite;      // 0 when hidden
        bool continueTouchable;
        double giveUpX, startOverX;
    };
    // Sprite 1 is a whole apple and 12 an eaten one, so one continue left gives 1, 12, 12. With
    // none left Continue stays visible as sprite 20 but takes no touches. In scene 1 it is hidden,
    // and the other two buttons move right to -180 and 200.
    const Case cases[] = {
        {3, 2, {1, 1, 1}, 19, true, -250, 0},
        {1, 4, {1, 12, 12}, 19, true, -250, 0},
        {0, 3, {12, 12, 12}, 20, false, -250, 0},
        {3, 1, {}, 0, false, -180, 200},
    };
    // Loaded once and shown four times, so each run has to set up its layout anew and undo what
    // the previous row hid or moved.
    auto screen = navMgr.load(context, "scene", "scenes/menus/menuFail");
    for (const Case& c : cases) {
        globals->curSceneIndex = c.scene;
        done = false;
        // Capturing by reference works here because setEvent() ends the run before the round is
        // over.
        newThread(context)->run([&] {
            navMgr.goTo(screen, {c.continues});
            done = true;
        });
        frames(3);
        const std::string name =
            std::to_string(c.continues) + " continues, scene " + std::to_string(c.scene);
        // Hidden apples are skipped, so the scene 1 row compares equal to its empty list.
        std::vector<int> shown;
        for (const auto& apple : apples(*screen))
            if (apple->isVisible()) shown.push_back(apple->getIndex());
        EXPECT_EQ(shown, c.apples) << name;
        auto proceed = std::dynamic_pointer_cast<Button>(testMgr.getContinueObject());
        ASSERT_TRUE(proceed) << name;
        EXPECT_EQ(proceed->isVisible(), c.continueSprite != 0) << name;
        if (c.continueSprite) {
            EXPECT_EQ(proceed->getIndex(), c.continueSprite) << name;
        }
        EXPECT_EQ(proceed->getTouchEnabled(), c.continueTouchable) << name;
        EXPECT_EQ(propShowing(*screen, {22}, -241)->getLoc().x, c.giveUpX) << name;
        EXPECT_EQ(propShowing(*screen, {17}, -241)->getLoc().x, c.startOverX) << name;
        EXPECT_EQ(testMgr.getScreenState(), TestMgr::SCREEN_MENU_FAIL);
        // Raises an event from outside, which lets goTo() return and frees the screen for the next
        // row.
        screen->setEvent(1);
        frames(2);
        EXPECT_TRUE(done) << name;
    }
}

TEST_F(MenuScreensTest, WhereContinueWouldStandNothingHappensInSceneOne) {
    globals->curSceneIndex = 1;
    auto screen = show("scenes/menus/menuFail", {}, {3});
    // On Continue's right half, beyond Start over (x 200, 220 units wide).
    tap(335, -241);
    frames(30);
    EXPECT_FALSE(done);
    // Continue switches touches off while an apple is eaten, so touches still being on shows that
    // the hidden button did not react.
    EXPECT_TRUE(touchMgr.getEnabled());
    tap(-180, -241); // Give up, moved left
    frames(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 1);
}

TEST_F(MenuScreensTest, ContinueEatsTheRightmostWholeAppleThenRaisesItsEvent) {
    // Two continues show the apples as 1, 1, 12, which makes index 1 the rightmost whole one.
    auto screen = show("scenes/menus/menuFail", {}, {2});
    auto eaten = apples(*screen);
    ASSERT_EQ(eaten.size(), 3u);
    tap(250, -241);
    // Touches are off as soon as the tap returns, before any frame has run, so a second tap cannot
    // start another button during the animation.
    EXPECT_FALSE(touchMgr.getEnabled());
    frames(10);
    EXPECT_FALSE(done); // the apple is still being eaten
    EXPECT_GT(eaten[1]->getIndex(), 1);
    EXPECT_EQ(eaten[0]->getIndex(), 1);
    frames(60);
    EXPECT_TRUE(done);
    EXPECT_EQ(result, 3);
    // The animation ends on sprite 13, whereas an apple eaten earlier is laid out with sprite 12.
    EXPECT_EQ(eaten[1]->getIndex(), 13);
    EXPECT_TRUE(touchMgr.getEnabled());
}

TEST_F(MenuScreensTest, FailButtonsDraggedAwayDoNothingAndTheBackKeyGivesUp) {
    auto screen = show("scenes/menus/menuFail", {}, {3});
    auto startOver = propShowing(*screen, {17}, -241);
    touch(TouchPhase::Down, 0, -241);
    EXPECT_EQ(startOver->getIndex(), 16); // pressed
    touch(TouchPhase::Move, 0, 0);        // 241 units away
    EXPECT_EQ(startOver->getIndex(), 17);
    // The finger is lifted off the button, so the press is given up and raises no event.
    touch(TouchPhase::Up, 0, 0);
    frames(5);
    EXPECT_FALSE(done);
    // The back key gives the same result, 1, as a tap on Give up.
    navMgr.backButtonPressed();
    frames(2);
    EXPECT_EQ(result, 1);
}

TEST_F(MenuScreensTest, CheckpointRatesTheSceneAndContinuesOnATouch) {
    // The empty first value means no time and the false means no record, so three texts appear
    // instead of the five of the last checkpoint.
    auto screen = show("scenes/menus/menuCheckpoint", {std::any(), false, 1, 3}, {});
    std::vector<std::string> texts;
    for (const auto& object : navMgr.registeredWith(*screen))
        if (auto box = std::dynamic_pointer_cast<Textbox>(object))
            texts.push_back(box->getText().get<std::string>());
    EXPECT_EQ(texts, (std::vector<std::string>{"6 out of 10 chimpanzees consider you:",
                                               "SLIGHTLY SMART", "Touch anywhere to continue."}));
    EXPECT_EQ(testMgr.getScreenState(), TestMgr::SCREEN_MENU_CHECKPOINT);
    tap(100, 100);
    frames(2);
    EXPECT_EQ(result, 1);
}

TEST_F(MenuScreensTest, TheLastCheckpointShowsTimeAndRecordAndAsksForAReviewOnDevices) {
    struct Case {
        const char* name;
        bool device, ios, android, amazon, ratedBefore, rateNow;
        const char* link; // the link opened, or "" for none
        bool prompt;
    };
    // The amazon row sets ANDROID too, so AMAZON must be looked at first for the right link to
    // open. The desktop and rated-before rows have rateNow set, but no prompt appears and it has
    // no effect.
    const Case cases[] = {
        {"desktop", false, false, false, false, false, true, "", false},
        {"iphone, Rate Now", true, true, false, false, false, true, "REVIEW_LINK_IOS", true},
        {"iphone, Rate Later", true, true, false, false, false, false, "", true},
        {"android, Rate Now", true, false, true, false, false, true, "REVIEW_LINK_ANDROID", true},
        {"amazon, Rate Now", true, false, true, true, false, true, "REVIEW_LINK_AMAZON", true},
        {"android, rated before", true, false, true, false, true, true, "", false},
    };
    for (const Case& c : cases) {
        DEVICE = c.device;
        IOS = c.ios;
        ANDROID = c.android;
        AMAZON = c.amazon;
        stateMgr.setHaveRatedApp(c.ratedBefore);
        // Writes this row's starting value to disk. Otherwise a true saved in an earlier round
        // would satisfy ratedOnDisk() without the screen having saved anything.
        stateMgr.save();
        std::vector<std::string> opened;
        bool ratedWhenOpened = false;
        engine::Input::instance().lifecycle().setLinkOpener([&](const std::string& url) {
            opened.push_back(url);
            // Reads the file at the very moment the link opens, which is what proves the order of
            // save and store link. A check after the run could not tell which came first.
            ratedWhenOpened = ratedOnDisk();
        });
        done = false;
        // The time 42.26 is shown as 42.3, rounded to one decimal.
        auto screen = show("scenes/menus/menuCheckpoint", {42.26, true, 1, 5}, {});
        std::vector<std::string> texts;
        for (const auto& object : navMgr.registeredWith(*screen))
            if (auto box = std::dynamic_pointer_cast<Textbox>(object))
                texts.push_back(box->getText().get<std::string>());
        ASSERT_EQ(texts.size(), 5u) << c.name;
        EXPECT_EQ(texts[2], "<c:2E2E2E>Your time:  <c><c:080>42.3 <c><c:2E2E2E>seconds<c>");
        EXPECT_EQ(texts[3], "<c:FF8000>New Record!<c>");

        tap(0, 0);
        frames(2);
        EXPECT_EQ(engine::NativeDialog::instance().isShown(), c.prompt) << c.name;
        if (c.prompt) {
            EXPECT_EQ(engine::NativeDialog::instance().title(), "Like Nimbo Quiz?");
            // The screen must wait for the answer, so its run may not have returned while the
            // dialog is up.
            EXPECT_FALSE(done) << c.name;
            engine::NativeDialog::instance().answer(c.rateNow);
            frames(2);
        }
        EXPECT_TRUE(done) << c.name;
        EXPECT_EQ(result, 2) << c.name;
        if (*c.link) {
            // The table holds the name of a configuration entry, and the link itself is looked up
            // here. Comparing whole vectors also checks that it was opened just once.
            EXPECT_EQ(opened, std::vector<std::string>{configString(c.link)}) << c.name;
            EXPECT_TRUE(ratedWhenOpened) << c.name; // saved before the store opens
        } else {
            EXPECT_TRUE(opened.empty()) << c.name;
        }
        // The flag is never cleared: a player who rated before stays rated, and otherwise only
        // Rate Now on a shown prompt sets it.
        EXPECT_EQ(stateMgr.getHaveRatedApp(), c.ratedBefore || (c.prompt && c.rateNow)) << c.name;
        // The opener refers to this round's locals, so it has to go before they do.
        engine::Input::instance().lifecycle().reset();
    }
}

} // namespace menuScreensTest
