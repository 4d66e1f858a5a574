// The question widgets: balloons and their pop, the fail stamp and its one
// buzz, the dream effect, the poofs, the skip control, the spooling text box
// and the navigation dots.
#include "common/libs/util.h"
#include "objects/answerCircle.h"
#include "objects/balloon.h"
#include "objects/dream.h"
#include "objects/fail.h"
#include "objects/navDots.h"
#include "objects/poof.h"
#include "objects/skip.h"
#include "objects/spoolingTextbox.h"
#include "tests/widgetsFixture.h"

#include <nlohmann/json.hpp>

namespace questionWidgetsTest {

using namespace nimbo;

// Drives the question widgets through real frames and reads back their state: sprite index,
// colour, scale, position, text and sound. The base fixture supplies the context, the layer and
// frames(); a test creates its widget, starts it and steps far enough for the timed part to be
// over. The buzz of Fail is static and would carry over from one test to the next, so it is reset
// after both the base SetUp() and the base TearDown().
class QuestionWidgetsTest : public testing_support::WidgetsTest {
  protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        Fail::resetBuzz();
    }
    void TearDown() override {
        WidgetsTest::TearDown();
        Fail::resetBuzz();
    }
    static void expectColor(const engine::Color& c, std::array<double, 4> expected,
                            const std::string& what) {
        EXPECT_NEAR(c.r, expected[0], 1e-6) << what;
        EXPECT_NEAR(c.g, expected[1], 1e-6) << what;
        EXPECT_NEAR(c.b, expected[2], 1e-6) << what;
        EXPECT_NEAR(c.a, expected[3], 1e-6) << what;
    }
};

TEST_F(QuestionWidgetsTest, BalloonStylesChooseSpriteAndPopTint) {
    auto balloon = newBalloon(context);
    EXPECT_EQ(balloon->getClassName(), "prop");
    // A balloon has no style until setStyle() is called.
    EXPECT_FALSE(balloon->getStyle());
    struct Case {
        int style;
        std::array<double, 4> tint;
    };
    // One balloon goes through the rows in order, so the white row depends on the orange one
    // directly before it. Moving either changes the tint to expect.
    const Case cases[] = {
        {Balloon::STYLE_RED, {219 / 255.0, 0, 20 / 255.0, 1}},
        {Balloon::STYLE_GREEN, {29 / 255.0, 174 / 255.0, 47 / 255.0, 1}},
        {Balloon::STYLE_BLUE, {43 / 255.0, 178 / 255.0, 251 / 255.0, 1}},
        {Balloon::STYLE_YELLOW, {252 / 255.0, 1, 66 / 255.0, 1}},
        {Balloon::STYLE_ORANGE, {252 / 255.0, 154 / 255.0, 56 / 255.0, 1}},
        // White has no tint of its own: the orange one stays.
        {Balloon::STYLE_WHITE, {252 / 255.0, 154 / 255.0, 56 / 255.0, 1}},
    };
    for (const Case& c : cases) {
        balloon->setStyle(c.style);
        EXPECT_EQ(balloon->getIndex(), c.style);
        EXPECT_EQ(balloon->getStyle(), c.style);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(balloon->getPopTint()[i], c.tint[i], 1e-9) << c.style;
    }
}

TEST_F(QuestionWidgetsTest, APopReturnsAtOnceThenTintsAnimatesAndHides) {
    auto balloon = newBalloon(context); // no style: the tint stays (0, 0, 0, 1)
    balloon->setLayer(layer);
    balloon->pop();
    // The popped mark is set within the call itself, while the touch switch, tint and sound follow
    // in the next frames. A caller can therefore tell at once that the balloon is spent.
    EXPECT_TRUE(balloon->isPopped());
    EXPECT_TRUE(balloon->getTouchEnabled()); // the pop has not started yet
    frames(2);
    EXPECT_FALSE(balloon->getTouchEnabled());
    expectColor(balloon->getColor(), {0, 0, 0, 1}, "pop tint");
    EXPECT_TRUE(balloon->getPopSound()->isPlaying());
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_GE(balloon->getIndex(), 15); // a frame of the pop
    // 6 / 24 / 1.5 is about 0.17 s, or 10 frames at 60 a second, so 60 frames leave ample room.
    frames(60);                         // six frames at 24 fps, 1.5 times as fast
    EXPECT_FALSE(balloon->isVisible());
}

TEST_F(QuestionWidgetsTest, TheStampSlamsInAndComesToRest) {
    auto stamp = newFail(context);
    EXPECT_EQ(stamp->getClassName(), "fail");
    EXPECT_EQ(stamp->getPriority(), 200);
    EXPECT_DOUBLE_EQ(stamp->getScl().x, 4);
    expectColor(stamp->getColor(), {0, 0, 0, 0}, "at creation");
    // The bounds are unscaled: 462 by 256 although the scale is 4 at this moment.
    engine::Rect bounds = stamp->getBounds();
    EXPECT_DOUBLE_EQ(bounds.xMax - bounds.xMin, 462);
    EXPECT_DOUBLE_EQ(bounds.yMax - bounds.yMin, 256);
    // A quarter of a second at 60 frames a second. The exact comparisons below need the movement
    // to be finished, not just close to its end.
    frames(15);
    EXPECT_DOUBLE_EQ(stamp->getScl().x, Fail::kRestScale);
    EXPECT_DOUBLE_EQ(stamp->getLoc().x, -6);
    EXPECT_DOUBLE_EQ(stamp->getLoc().y, 32);
    expectColor(stamp->getColor(), {1, 1, 1, 1}, "at rest");
}

TEST_F(QuestionWidgetsTest, TheOneBuzzOutlivesTheContextThatMadeIt) {
    // A context of its own, so that it can be emptied while the fixture's context lives on for the
    // second stamp.
    auto first = contextMgr.newContext();
    newFail(first);
    auto buzz = Fail::getBuzz();
    ASSERT_TRUE(buzz);
    EXPECT_TRUE(buzz->isPlaying());
    first->destroyObjects(); // stops it, does not release it
    EXPECT_FALSE(buzz->isPlaying());
    EXPECT_FALSE(buzz->destroyed());
    newFail(context);
    // The second stamp plays the same sound object again instead of making another.
    EXPECT_EQ(Fail::getBuzz(), buzz);
    EXPECT_TRUE(buzz->isPlaying());
}

TEST_F(QuestionWidgetsTest, DreamLoopsFromItsCreation) {
    auto dream = newDream(context);
    EXPECT_TRUE(dream->getAnim()->isPlaying());
    frames(120);
    EXPECT_TRUE(dream->getAnim()->isPlaying());
}

TEST_F(QuestionWidgetsTest, PoofIsActiveFromStartUntilPuffOnesAnimationEnds) {
    auto white = newWhitePoof(context);
    auto black = newBlackPoof(context);
    EXPECT_EQ(white->getClassName(), "white poof");
    EXPECT_EQ(black->getClassName(), "black poof");
    EXPECT_FALSE(white->isActive());
    white->setLayer(layer);
    white->setPriority(7);
    // The poof passes its layer and priority on to every puff.
    for (const auto& puff : white->getPuffs()) {
        EXPECT_EQ(puff->getLayer(), layer);
        EXPECT_EQ(puff->getPriority(), 7);
    }
    EXPECT_DOUBLE_EQ(white->getPuffs()[2]->getRot(), 180);
    white->start();
    EXPECT_TRUE(white->isActive());
    frames(31); // 0.5 s: the fade and the drift are done
    expectColor(white->getPuffs()[0]->getColor(), {0, 0, 0, 0}, "faded");
    // The drift is 20 units, from the 25 seen after the restart below to 45.
    EXPECT_DOUBLE_EQ(white->getPuffs()[1]->getLoc().x, 45);
    EXPECT_DOUBLE_EQ(white->getPuffs()[2]->getLoc().x, -55);
    frames(30); // 13 frames at 24 fps, 1.2 times as fast: about 0.45 s
    // 61 frames have now run, against the 27 or so that 0.45 s takes.
    EXPECT_FALSE(white->isActive());
    white->start(); // again from the start
    EXPECT_TRUE(white->isActive());
    // A restart puts the puff back at its first place; otherwise a second run would set out from
    // 45.
    EXPECT_DOUBLE_EQ(white->getPuffs()[1]->getLoc().x, 25);
}

TEST_F(QuestionWidgetsTest, SkipReadsSkip) {
    auto skip = newSkip(context);
    EXPECT_EQ(skip->getClassName(), "skip");
    EXPECT_EQ(skip->getText(), "skip...");
    expectColor(skip->getColor(), {0.1, 0.1, 0.1, 0.9}, "skip");
}

TEST_F(QuestionWidgetsTest, SpoolStepsLetterByLetter) {
    auto box = newSpoolingTextbox(context);
    // Spooling before any text has been set is an error, unlike a call during a running spool,
    // which only returns nothing.
    EXPECT_THROW(box->spool(0, 3), Error);
    box->setSpoolText("Hello world");
    EXPECT_EQ(box->getText(), "Hello world");
    box->setSpoolRate(0.1); // six frames a step
    const int n = 11;
    // The arguments are counts of letters shown, and both ends are included: from 11 down to 5
    // makes seven texts. A first count above the second spools backwards.
    auto thread = box->spool(n, n - 6);
    ASSERT_TRUE(thread);
    EXPECT_FALSE(box->spool(0, 2)); // a spool runs: nothing
    std::vector<std::string> shown;
    int framesTaken = 0;
    // The limit of 200 ends the loop if the spool never finishes.
    while (box->isSpooling() && framesTaken < 200) {
        frames(1);
        ++framesTaken;
        std::string text = box->getText().get<std::string>();
        // A text stays up for about six frames, so only changes are recorded.
        if (shown.empty() || shown.back() != text) shown.push_back(text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Hello world", "Hello worl", "Hello wor", "Hello wo",
                                               "Hello w", "Hello ", "Hello"}));
    EXPECT_NEAR(framesTaken, 7 * 6, 2); // seven steps of one spool rate each

    // Forwards, the first step shows no letters for six frames, so the "H" appears only after the
    // seventh frame.
    ASSERT_TRUE(box->spool(0, 2));
    frames(1);
    EXPECT_EQ(box->getText(), "");
    frames(6);
    EXPECT_EQ(box->getText(), "H");
}

TEST_F(QuestionWidgetsTest, NavDotsShrinkAndCentreAnew) {
    auto dots = newNavDots(context);
    EXPECT_EQ(dots->getClassName(), "nav dots");
    dots->setLayer(layer);
    dots->setCount(5);
    dots->setCursor(2);
    // Dots lie 40 apart around 0: the first of five is at (1 - 3) * 40 = -80, and the cursor on
    // dot 2 is at -40.
    EXPECT_DOUBLE_EQ(dots->getGreyDots()[0]->getLoc().x, -80);
    EXPECT_DOUBLE_EQ(dots->getWhiteDot()->getLoc().x, -40);
    // Held here so that the dot can still be asked whether it was destroyed once the row has
    // dropped it.
    auto fourth = dots->getGreyDots()[3];
    dots->setCount(3);
    ASSERT_EQ(dots->getGreyDots().size(), 3u);
    EXPECT_TRUE(fourth->destroyed());
    // Three dots run from -40 to 40, so dot 2 is now the middle one and the white dot has to move
    // to 0 with it.
    EXPECT_DOUBLE_EQ(dots->getGreyDots()[0]->getLoc().x, -40);
    EXPECT_DOUBLE_EQ(dots->getGreyDots()[2]->getLoc().x, 40);
    EXPECT_DOUBLE_EQ(dots->getWhiteDot()->getLoc().x, 0); // still on dot 2
    // A new spacing takes effect at once, without another setCount(): (1 - 2) * 100 = -100.
    dots->setSpacing(100);
    EXPECT_DOUBLE_EQ(dots->getGreyDots()[0]->getLoc().x, -100);
}

TEST_F(QuestionWidgetsTest, AnswerCirclesNameTheSheetTheArtDoesNotHold) {
    safe::require("objects.answerCircle");
    auto circles = contextMgr.newContext();
    try {
        // The error is the expected outcome; the line after this is reached only if the circle is
        // built. The message must name the sheet, so that a missing one can be found from the log.
        newAnswerCircle(circles);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("resources/circle.fla"), std::string::npos)
            << e.what();
    }
}

} // namespace questionWidgetsTest
