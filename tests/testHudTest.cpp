// The test overlay's console and its place in the print chain.
#include "objects/testHud.h"
#include "common/libs/log.h"
#include "objects/globals.h"
#include "tests/mediaObjectsFixture.h"
#include "tests/testSupport.h"

namespace testHudTest {

using namespace nimbo;

// Each test makes its own overlay after its LogCapture, so the overlay sits in front of the
// capture in the print chain and hands its lines on. The print function is global and is cleared
// after every test.
class TestHudTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        makeGlobals();
        safe::require("objects.testHud");
        context = contextMgr.newContext();
    }
    void TearDown() override {
        setPrintFunction(nullptr);
        hud.reset();
        globals.reset();
        MediaObjectsTest::TearDown();
    }
    std::shared_ptr<TestHud> hud;
};

using Lines = std::vector<std::string>;
// Copies the lines into a vector so that they compare directly with a literal list.
Lines kept(const TestHud& hud) {
    return {hud.getConsoleLines().begin(), hud.getConsoleLines().end()};
}

TEST_F(TestHudTest, TheConsoleKeepsTheModesLastLinesAndPassesEveryCallOn) {
    testing_support::LogCapture capture;
    hud = newTestHud(context);
    // The flag is up from the creation of the overlay until a mode is chosen, and value_or makes
    // an unset flag fail both checks.
    EXPECT_TRUE(globals->loadingTestHud.value_or(false));
    hud->setModeAi();
    EXPECT_FALSE(globals->loadingTestHud.value_or(true));
    print("one");
    print("two");
    EXPECT_EQ(kept(*hud), (Lines{"  one", "  two"}));
    print("three");
    print("four");
    log::state("five", 5);
    // This mode keeps three lines, so the first two have dropped out, though the capture still
    // receives all five.
    EXPECT_EQ(kept(*hud), (Lines{"  three", "  four", "  state:  five  5"}));
    EXPECT_EQ(hud->getConsoleText(), "\n  three\n  four\n  state:  five  5");
    EXPECT_EQ(capture.lines(), (Lines{"one", "two", "three", "four", "state:\tfive\t5"}));
}

TEST_F(TestHudTest, TabsBecomeSpacesOnlyInTheConsoleAndNoArgumentsGiveAnEmptyLine) {
    testing_support::LogCapture capture;
    hud = newTestHud(context);
    hud->setModeAi();
    print("a\tb", "c");
    print();
    // A tab inside an argument becomes one space, while the gap between arguments becomes two. The
    // empty call gets no indent either.
    EXPECT_EQ(kept(*hud), (Lines{"  a b  c", ""}));
    EXPECT_EQ(capture.lines(), (Lines{"a\tb\tc", ""}));
}

TEST_F(TestHudTest, TheFilterLetsOnlyTestLinesThroughAnywhere) {
    testing_support::LogCapture capture;
    hud = newTestHud(context);
    hud->setFilterConsole(true);
    hud->setModeAi();
    print("no marker here");
    print("test:", "message");
    print("a test: inside");
    // The marker may stand anywhere in the line. A line without it is stopped for the capture too,
    // not just hidden from the console.
    EXPECT_EQ(kept(*hud), (Lines{"  test:  message", "  a test: inside"}));
    EXPECT_EQ(capture.lines(), (Lines{"test:\tmessage", "a test: inside"}));
}

TEST_F(TestHudTest, ModesLayOutTheOverlay) {
    testing_support::LogCapture capture;
    hud = newTestHud(context);
    hud->setModeLoadRandomWalk();
    EXPECT_EQ(capture.lines(), (Lines{"globals.loadingTestHud=\ttrue"}));
    EXPECT_EQ(hud->getLayers().size(), 1u);
    EXPECT_FALSE(hud->getPointer()->isVisible());
    for (int i = 1; i <= 20; ++i)
        print(i);
    // This mode keeps 16 lines, so of 1 to 20 the first four are dropped and 5 is at the front.
    ASSERT_EQ(hud->getConsoleLines().size(), 16u);
    EXPECT_EQ(hud->getConsoleLines().front(), "  5");
    EXPECT_EQ(hud->getClassName(), "test hud");

    auto ai = newTestHud(context);
    ai->setModeAi();
    EXPECT_TRUE(ai->getPointer()->isVisible());
    EXPECT_EQ(ai->getPointer()->getLoc().x, 0);
    EXPECT_EQ(ai->getPointer()->getLoc().y, 0);
}

} // namespace testHudTest
