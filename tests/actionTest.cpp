// Eased actions, animation curves and players of the engine.
#include "engine/animPlayer.h"
#include "engine/easeAction.h"
#include "engine/prop.h"

#include <gtest/gtest.h>

namespace actionTest {

using namespace engine;

// Advances the shared action manager by n fixed steps, so 60 frames are one second of action time
// however long the test really takes.
void frames(int n) {
    for (int i = 0; i < n; ++i)
        ActionManager::instance().update(1.0 / 60);
}

TEST(Ease, EveryModeRunsFromZeroToOneAndStaysInsideOnTheWay) {
    // Flat is left out of this list: it holds its start value, as the check at 0.99 below shows.
    for (Ease m : {Ease::Linear, Ease::EaseIn, Ease::EaseOut, Ease::SoftEaseIn, Ease::SoftEaseOut,
                   Ease::SharpEaseIn, Ease::SharpEaseOut, Ease::Smooth, Ease::SoftSmooth,
                   Ease::SharpSmooth}) {
        SCOPED_TRACE(int(m));
        EXPECT_DOUBLE_EQ(ease(m, 0), 0);
        EXPECT_DOUBLE_EQ(ease(m, 1), 1);
        double last = 0;
        for (double t = 0.05; t < 1; t += 0.05) {
            // Comparing with the previous value checks that no curve ever steps back on its way.
            EXPECT_GE(ease(m, t), last);
            last = ease(m, t);
        }
    }
    EXPECT_LT(ease(Ease::EaseIn, 0.5), 0.5);
    EXPECT_GT(ease(Ease::EaseOut, 0.5), 0.5);
    // At the halfway point the sharp ease-in lies below the plain one and the soft one above it.
    EXPECT_LT(ease(Ease::SharpEaseIn, 0.5), ease(Ease::EaseIn, 0.5));
    EXPECT_GT(ease(Ease::SoftEaseIn, 0.5), ease(Ease::EaseIn, 0.5));
    EXPECT_DOUBLE_EQ(ease(Ease::Smooth, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(ease(Ease::Flat, 0.99), 0);
    EXPECT_EQ(kDefaultEase, Ease::Smooth);
}

TEST(EaseAction, MovesAddUpSeeksReachTheirGoalAndStopCountsAsDone) {
    // The manager is one instance for all tests, and actions left over from another would upset
    // the count of running ones checked below.
    ActionManager::instance().clear();
    auto p = std::make_shared<Prop>();
    p->setLoc(5, 5);
    auto a = EaseAction::move(p, {{Attr::LocX, 10}}, 1.0, Ease::EaseIn);
    // Both moves change LocX at once: b adds 20 within 30 frames, a adds 10 within 60, so x must
    // end at 5 + 20 + 10 = 35.
    auto b = EaseAction::move(p, {{Attr::LocX, 20}, {Attr::Rot, 90}}, 0.5);
    EXPECT_TRUE(a->isActive());
    EXPECT_EQ(p->loc().x, 5); // nothing happens before the first action stage
    frames(30);
    EXPECT_TRUE(b->isDone());
    EXPECT_FALSE(a->isDone());
    EXPECT_DOUBLE_EQ(p->rot(), 90);
    frames(30);
    EXPECT_TRUE(a->isDone());
    EXPECT_FALSE(a->isActive());
    EXPECT_NEAR(p->loc().x, 35, 1e-9);
    EXPECT_EQ(p->loc().y, 5);

    // A seek names the final value, not an offset, so the scale must be 2 and 3 afterwards
    // whatever it was before; 0.1 s is 6 frames.
    auto s = EaseAction::seek(p, {{Attr::SclX, 2}, {Attr::SclY, 3}}, 0.1);
    frames(6);
    EXPECT_TRUE(s->isDone());
    EXPECT_NEAR(p->scl().x, 2, 1e-9);
    EXPECT_NEAR(p->scl().y, 3, 1e-9);

    bool stopped = false;
    auto c = EaseAction::move(p, {{Attr::LocY, 100}}, 1.0);
    c->setStopListener([&] { stopped = true; });
    frames(1);
    c->stop();
    // A second stop must do no harm. The prop then stays where the single frame left it, neither
    // jumping to the goal nor back.
    c->stop();
    EXPECT_TRUE(c->isDone());
    EXPECT_TRUE(stopped);
    double y = p->loc().y;
    frames(10);
    EXPECT_EQ(p->loc().y, y);
    EXPECT_EQ(ActionManager::instance().running(), 0u);

    // With a duration of 0 the whole offset must arrive in the first update.
    auto zero = EaseAction::move(p, {{Attr::LocY, 1}}, 0);
    frames(1);
    EXPECT_TRUE(zero->isDone());
    EXPECT_NEAR(p->loc().y, y + 1, 1e-9);
}

TEST(EaseAction, ActionOfADestroyedTargetEnds) {
    auto p = std::make_shared<Prop>();
    auto a = EaseAction::move(p, {{Attr::LocX, 10}}, 1.0);
    // Drops the test's only reference to the prop. The action must then end at the next update,
    // though most of its second is still to run.
    p.reset();
    frames(1);
    EXPECT_TRUE(a->isDone());
}

TEST(AnimPlayer, PlaysCurvesInEveryMode) {
    auto curve = std::make_shared<AnimCurve>();
    curve->reserveKeys(3);
    // Key numbers start at 1, followed by time, value and ease. Flat holds a key's value until the
    // next key's time, so the index switches exactly at 0.5 and stays at 3 after the last key.
    curve->setKey(1, 0, 1, Ease::Flat);
    curve->setKey(2, 0.5, 2, Ease::Flat);
    curve->setKey(3, 1.0, 3, Ease::Flat);
    EXPECT_EQ(curve->valueAt(0.49), 1);
    EXPECT_EQ(curve->valueAt(0.5), 2);
    EXPECT_EQ(curve->valueAt(5), 3);

    struct Case {
        AnimPlayer::Mode mode;
        double speed;
        int frames;
        int index; // sprite index after that many frames
        bool done;
    };
    // The curve lasts 1 s, or 60 frames at speed 1. Reverse after 40 frames stands at 0.33 s,
    // index 1; Loop after 75 has wrapped to 0.25 s, index 1. PingPong after 80 is on its way back
    // at 0.67 s, index 2, and after 125 on its way forth again at 0.08 s, index 1.
    const Case cases[] = {
        {AnimPlayer::Mode::Normal, 1, 30, 2, false},
        {AnimPlayer::Mode::Normal, 1, 60, 3, true},
        {AnimPlayer::Mode::Normal, 2, 30, 3, true},
        {AnimPlayer::Mode::Reverse, 1, 40, 1, false},
        {AnimPlayer::Mode::Reverse, 1, 60, 1, true},
        {AnimPlayer::Mode::Loop, 1, 75, 1, false},
        {AnimPlayer::Mode::PingPong, 1, 80, 2, false},
        {AnimPlayer::Mode::PingPong, 1, 125, 1, false},
    };
    for (const Case& c : cases) {
        // Packs mode and frame count into one number, so a failure shows which case it was.
        SCOPED_TRACE(int(c.mode) * 1000 + c.frames);
        ActionManager::instance().clear();
        auto prop = std::make_shared<Prop>();
        auto player = std::make_shared<AnimPlayer>();
        player->reserveLinks(1);
        player->setLink(1, curve, prop, Attr::Index);
        player->setMode(c.mode);
        player->setSpeed(c.speed);
        player->start();
        frames(c.frames);
        EXPECT_EQ(prop->index(), c.index);
        EXPECT_EQ(player->isDone(), c.done);
    }
    // A span plays only part of the curve.
    auto prop = std::make_shared<Prop>();
    auto player = std::make_shared<AnimPlayer>();
    player->reserveLinks(1);
    player->setLink(1, curve, prop, Attr::Index);
    player->setSpan(0.5, 0.75);
    player->start();
    // Checked before any update: start() itself must already show the value at the span's
    // beginning. The span of 0.25 s then takes 15 frames.
    EXPECT_EQ(prop->index(), 2);
    frames(15);
    EXPECT_TRUE(player->isDone());
    EXPECT_EQ(prop->index(), 2);
}

// A looped animation never shows the key at its span's end (the start of the
// next round): 1/60 s steps that add up a little short of the end must not
// show it for a frame at some wraps and not at others.
TEST(AnimPlayer, ALoopNeverShowsTheKeyAtItsEndWhateverTheRounding) {
    for (double fps : {10.0, 12.0, 15.0, 24.0}) {
        SCOPED_TRACE(fps);
        auto curve = std::make_shared<AnimCurve>();
        curve->reserveKeys(4);
        curve->setKey(1, 0, 1, Ease::Flat);
        curve->setKey(2, 1 / fps, 2, Ease::Flat);
        // Index 3 first appears exactly at the span's end, so seeing it at all means that the end
        // was shown. At 10 fps the span is 0.7 s or 42 frames, and a wrap falls right on a step,
        // where rounding matters.
        curve->setKey(3, 7 / fps, 3, Ease::Flat);
        curve->setKey(4, 8 / fps, 3, Ease::Flat);
        ActionManager::instance().clear();
        auto prop = std::make_shared<Prop>();
        auto player = std::make_shared<AnimPlayer>();
        player->reserveLinks(1);
        player->setLink(1, curve, prop, Attr::Index);
        player->setSpan(0, 7 / fps);
        player->setMode(AnimPlayer::Mode::Loop);
        player->start();
        int shownLast = 0;
        // 600 frames are 10 s, enough for 14 wraps even of the longest span, so small rounding
        // errors can add up.
        for (int i = 0; i < 600; ++i) {
            frames(1);
            shownLast += prop->index() == 3;
        }
        EXPECT_EQ(shownLast, 0);
    }
}

} // namespace actionTest
