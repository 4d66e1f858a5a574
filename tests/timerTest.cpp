// The episode timer and the movie bars, stepped through the real frame loop
// at the fixed step of 1/60 s.
#include "objects/timer.h"
#include "common/objects/fsm.h"
#include "common/objects/group.h"
#include "common/objects/rect.h"
#include "common/objects/textbox.h"
#include "engine/loop.h"
#include "objects/movieBars.h"
#include "tests/mediaObjectsFixture.h"
#include "tests/testSupport.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace timerTest {

using namespace nimbo;

// Drives a timer and a pair of movie bars frame by frame and checks what they show. The fixture
// builds a timer in a fresh context; its state changes and the bars' show suspend their caller, so
// the tests run them through inCoroutine, which steps frames until they return. Those waiting
// frames may count as running time too, so times are compared with a value read afterwards or
// within a tolerance. The formatting test needs none of this and calls formattedTime directly.
TEST(FormattedTime, ShowsOneRoundedDecimalWithoutAUnit) {
    // Rounding may carry into the whole part (9.87 becomes 9.9, 59.96 becomes 60.0), but 60
    // seconds don't turn into a minute.
    const std::pair<double, const char*> cases[] = {
        {0, "0.0"}, {8.06, "8.1"}, {9.87, "9.9"}, {12.34, "12.3"}, {59.96, "60.0"}, {0.04, "0.0"}};
    for (const auto& [time, text] : cases)
        EXPECT_EQ(formattedTime(time), text) << time;
}

class TimerTest : public testing_support::MediaObjectsTest {
  protected:
    void SetUp() override {
        MediaObjectsTest::SetUp();
        for (const char* module : {"objects.timer", "objects.movieBars"})
            safe::require(module);
        context = contextMgr.newContext();
        context->setLabel("menu");
        timer = newTimer(context);
    }
    // Runs the function as a coroutine and steps frames until it returns;
    // gives the number of frames it took.
    int inCoroutine(std::function<void()> function, int limit = 600) {
        bool done = false;
        newThread(context)->run([&] {
            function();
            done = true;
        });
        int count = 0;
        // The default limit of 600 frames, 10 seconds of game time, ends the wait for a function
        // that never returns, and the check of done then fails. A function that finishes inside
        // run itself takes 0 frames.
        while (!done && count < limit) {
            frames(1);
            ++count;
        }
        EXPECT_TRUE(done);
        return count;
    }
    bool textShown() const { return timer->getTextbox()->isVisible(); }
    std::string shownText() const { return timer->getTextbox()->getText().get<std::string>(); }
    std::shared_ptr<Timer> timer;
};

TEST_F(TimerTest, ANewTimerReadsZeroAndShowsNothingThenCountsWhileRunning) {
    frames(2);
    EXPECT_EQ(timer->getClassName(), "timer");
    EXPECT_EQ(timer->getStateName(), "paused");
    EXPECT_EQ(timer->getTime(), 0);
    EXPECT_FALSE(textShown());
    testing_support::LogCapture log;
    // A state change costs the calling coroutine one frame.
    EXPECT_EQ(inCoroutine([&] { timer->resume(); }), 2);
    EXPECT_TRUE(log.contains("timer in running state"));
    EXPECT_TRUE(textShown());
    EXPECT_EQ(shownText(), "0.0");
    // Read after resume has returned, as its own frames may already have added time. From here 60
    // frames of 1/60 s make one second.
    double before = timer->getTime();
    frames(60);
    EXPECT_NEAR(timer->getTime() - before, 1.0, 1e-9);
    EXPECT_EQ(shownText(), timer->getText());
}

TEST_F(TimerTest, PauseKeepsTheTotalResetDropsItAndStopLeavesTheLastValueShown) {
    inCoroutine([&] { timer->resume(); });
    frames(30);
    inCoroutine([&] { timer->pause(); });
    double paused = timer->getTime();
    EXPECT_GT(paused, 0.4);
    EXPECT_FALSE(textShown());
    frames(30);
    EXPECT_EQ(timer->getTime(), paused);

    inCoroutine([&] { timer->resume(); });
    frames(60);
    // inCoroutine steps up to two frames on top of the 60, so the accepted window runs from paused
    // + 1.0 to paused + 1.0 + 2/60.
    EXPECT_NEAR(timer->getTime(), paused + 1.0 + 1.0 / 60, 1.0 / 60 + 1e-9);

    // Stop freezes the time as pause does but keeps the text on screen. The reset further down
    // takes the stopped timer back to paused at zero.
    inCoroutine([&] { timer->stop(); });
    double stopped = timer->getTime();
    std::string text = shownText();
    frames(60);
    EXPECT_EQ(timer->getStateName(), "stopped");
    EXPECT_EQ(timer->getTime(), stopped);
    EXPECT_TRUE(textShown());
    EXPECT_EQ(shownText(), text);

    inCoroutine([&] { timer->reset(); });
    EXPECT_EQ(timer->getTime(), 0);
    EXPECT_FALSE(textShown());
    EXPECT_EQ(timer->getStateName(), "paused");
}

TEST_F(TimerTest, TheTextPulsesOncePerSecondFromTheEightTenthsWithOneReusedAnimation) {
    inCoroutine([&] { timer->resume(); });
    int pulses = 0;
    bool high = false;
    double maxScale = 0;
    std::shared_ptr<engine::AnimPlayer> animation;
    bool sameAnimation = true;
    std::size_t objects = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        frames(1);
        double scale = timer->getTextbox()->getScl().x;
        maxScale = std::max(maxScale, scale);
        // A pulse is counted on the way up only: high remembers on which side of 1.05 the last
        // frame was, a level between the resting 0.95 and the peak 1.1. In 4 seconds that happens
        // after 0.8, 1.8, 2.8 and 3.8, hence 4 pulses.
        if (scale > 1.05 && !high) {
            ++pulses;
            double fraction = std::fmod(timer->getTime(), 1.0);
            EXPECT_GE(fraction, 0.8) << timer->getTime();
            // The reference values are taken at the first pulse, not before it, so whatever that
            // pulse creates is already in the object count and later ones must add nothing.
            if (!animation) {
                animation = timer->getPulseAnimation();
                objects = context->objectCount();
            }
            sameAnimation = sameAnimation && timer->getPulseAnimation() == animation;
        }
        high = scale > 1.05;
    }
    EXPECT_EQ(pulses, 4);
    // The scale is sampled once per frame, so the exact peak may fall between two frames.
    EXPECT_NEAR(maxScale, 1.1, 0.01);
    EXPECT_TRUE(sameAnimation);
    EXPECT_EQ(context->objectCount(), objects);
    // At rest between pulses.
    while (std::fmod(timer->getTime(), 1.0) > 0.5 || std::fmod(timer->getTime(), 1.0) < 0.2)
        frames(1);
    EXPECT_NEAR(timer->getTextbox()->getScl().x, 0.95, 1e-9);
}

TEST_F(TimerTest, FlipTurnsTheTextOverAndASecondFlipRestoresItUprightInBlack) {
    inCoroutine([&] { timer->resume(); });
    frames(12);
    inCoroutine([&] { timer->pause(); });
    // White, so that the black found after the second flip can't be a colour carried over.
    timer->setColor(1, 1, 1, 1);
    timer->flip();
    EXPECT_TRUE(timer->isFlipped());
    EXPECT_TRUE(textShown()) << "shown whatever the state";
    // The flipped place is the upright one mirrored through the centre: (370, 295) against (-370,
    // -295).
    engine::Vec2 flipped = timer->getTextbox()->getWorldLoc();
    EXPECT_NEAR(flipped.x, 370, 1e-9);
    EXPECT_NEAR(flipped.y, 295, 1e-9);
    std::string text = shownText();
    auto first = timer->getTextbox();
    timer->flip();
    EXPECT_FALSE(timer->isFlipped());
    EXPECT_NE(timer->getTextbox(), first);
    EXPECT_TRUE(first->destroyed());
    EXPECT_TRUE(textShown());
    EXPECT_EQ(shownText(), text);
    engine::Vec2 upright = timer->getTextbox()->getWorldLoc();
    EXPECT_NEAR(upright.x, -370, 1e-9);
    EXPECT_NEAR(upright.y, -295, 1e-9);
    // The new text box stands at scale 1, not at the 0.95 seen at rest between pulses.
    EXPECT_EQ(timer->getTextbox()->getScl().x, 1);
    engine::Color color = timer->getTextbox()->getColor();
    EXPECT_EQ(color.r, 0);
    EXPECT_EQ(color.a, 1);
}

TEST_F(TimerTest, MovieBarsSlideInFortyEightUnitsAndVanishAtHide) {
    auto bars = newMovieBars(context);
    testing_support::LogCapture log;
    bars->hide(); // none shown: nothing to remove
    EXPECT_EQ(bars->getTopBar(), nullptr);
    int taken = inCoroutine([&] { bars->show(); });
    EXPECT_NEAR(taken, 45, 2) << "about 0.75 seconds";
    ASSERT_NE(bars->getTopBar(), nullptr);
    // World bounds: the bars' own corners moved by their slide.
    auto world = [](const std::shared_ptr<Rect>& bar) {
        engine::Rect r = bar->getCorners().normalized();
        engine::Vec2 loc = bar->getLoc();
        return engine::Rect{r.xMin + loc.x, r.yMin + loc.y, r.xMax + loc.x, r.yMax + loc.y};
    };
    engine::Rect top = world(bars->getTopBar());
    engine::Rect bottom = world(bars->getBottomBar());
    EXPECT_NEAR(top.yMin, 320 - 48, 1e-6);
    EXPECT_NEAR(top.yMax, 320, 1e-6);
    EXPECT_NEAR(bottom.yMin, -320, 1e-6);
    EXPECT_NEAR(bottom.yMax, -320 + 48, 1e-6);
    EXPECT_NEAR(top.xMin, -480, 1e-6);
    EXPECT_NEAR(top.xMax, 480, 1e-6);
    // Kept because getTopBar gives null after hide, and the old bar must still be asked whether it
    // was destroyed.
    auto shownTop = bars->getTopBar();
    bars->hide();
    EXPECT_TRUE(shownTop->destroyed());
    EXPECT_EQ(bars->getTopBar(), nullptr);
    EXPECT_TRUE(log.contains("movieBars:show"));
    EXPECT_TRUE(log.contains("movieBars:hide"));
}

} // namespace timerTest
