// The engine's animation curves and players at the fixed 1/60 s step.
#include "engine/animPlayer.h"
#include "engine/loop.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Keys 1, 2, 3, 4 at 0, 0.1, 0.2, 0.3 s (6 frames apart), flat.
std::shared_ptr<engine::AnimCurve> fourKeys() {
    auto curve = std::make_shared<engine::AnimCurve>();
    curve->reserveKeys(5);
    for (int k = 0; k < 4; ++k)
        curve->setKey(k + 1, k * 0.1, k + 1);
    // Repeats the last value 0.1 s after key 4, so a play that runs past 0.3 s still reads 4.
    curve->setKey(5, 0.4, 4); // closing key
    return curve;
}

struct Play {
    engine::PlayMode mode;
    double speed, spanStart, spanEnd;
    // Sparse on purpose: a frame with no entry is run but its value is not compared.
    std::map<int, double> shown; // frames after the start frame -> value on show
    int stopsAtFrame;            // -1: never
};

} // namespace

TEST(AnimCurve, FlatKeysHoldTheirValueUntilTheNextKey) {
    auto curve = fourKeys();
    EXPECT_EQ(curve->valueAt(-1), 1);
    EXPECT_EQ(curve->valueAt(0.0999), 1);
    EXPECT_EQ(curve->valueAt(0.1), 2);
    EXPECT_EQ(curve->valueAt(5.0 / 60 + 1.0 / 60), 2); // a step sum just under 0.1 counts
    EXPECT_EQ(curve->valueAt(10), 4);
    // Replaces key 1 with value 0. Halfway to key 2 (value 2 at 0.1 s) the curve reads 0 + 0.5 * 2
    // = 1.
    curve->setKey(1, 0, 0, false); // a linear key moves towards the next
    EXPECT_NEAR(curve->valueAt(0.05), 1, 1e-9);
}

TEST(AnimPlayer, TimingOfEachPlayModeSpanAndSpeed) {
    using engine::PlayMode;
    // A key at t seconds shows after (t - spanStart) * 60 / speed frames: the one at 0.1 s after 3
    // frames at speed 2 and after 12 at speed 0.5. Loop shows the span's start in place of its
    // end, so frame 18 reads 1 and not 4. PingPong does reach the end: frame 24 is 0.4 s,
    // reflected to 0.2 s, value 3.
    const Play plays[] = {
        {PlayMode::Normal,
         1,
         0,
         0.3,
         {{0, 1}, {5, 1}, {6, 2}, {12, 3}, {17, 3}, {18, 4}, {40, 4}},
         18},
        {PlayMode::Reverse, 1, 0, 0.3, {{0, 4}, {6, 3}, {12, 2}, {17, 1}, {18, 1}}, 18},
        {PlayMode::Loop, 1, 0, 0.3, {{0, 1}, {17, 3}, {18, 1}, {24, 2}, {36, 1}, {90, 1}}, -1},
        {PlayMode::PingPong,
         1,
         0,
         0.3,
         {{0, 1}, {18, 4}, {24, 3}, {30, 2}, {36, 1}, {42, 2}, {54, 4}},
         -1},
        {PlayMode::Normal, 2, 0, 0.3, {{0, 1}, {3, 2}, {6, 3}, {9, 4}}, 9},
        {PlayMode::Normal, 0.5, 0, 0.3, {{11, 1}, {12, 2}, {35, 3}, {36, 4}}, 36},
        {PlayMode::Normal, 1, 0.1, 0.2, {{0, 2}, {5, 2}, {6, 3}}, 6},
        {PlayMode::Loop, 1, 0.1, 0.2, {{0, 2}, {6, 2}, {11, 2}, {12, 2}, {17, 2}, {18, 2}}, -1},
        {PlayMode::Normal, 1, 0.2, 0.2, {{0, 3}, {1, 3}}, 1}, // a span of one key
    };
    auto curve = fourKeys();
    int index = 0;
    for (const Play& p : plays) {
        SCOPED_TRACE(index++);
        auto player = engine::AnimPlayer::create();
        double shown = -1;
        int stops = 0;
        int stoppedAt = -1;
        int frame = 0;
        // The link and the stop listener refer to this iteration's locals, so neither may be
        // called once the iteration is over.
        player->addLink(curve, [&](double v) { shown = v; });
        player->setMode(p.mode);
        player->setSpeed(p.speed);
        player->setSpan(p.spanStart, p.spanEnd);
        player->setStopListener([&] { ++stops, stoppedAt = frame; });
        player->start();
        engine::Loop::instance().runFrame(); // the start frame: not advanced
        int last = p.shown.rbegin()->first;
        // Runs five frames past an expected stop so that a repeated stop event or a late change of
        // value is caught. For endless plays stopsAtFrame + 5 is 4, and the last listed frame
        // decides.
        for (frame = 0; frame <= std::max(last, p.stopsAtFrame + 5); ++frame) {
            if (frame > 0) engine::Loop::instance().runFrame();
            auto it = p.shown.find(frame);
            if (it != p.shown.end()) {
                EXPECT_EQ(shown, it->second) << "frame " << frame;
            }
        }
        EXPECT_EQ(stoppedAt, p.stopsAtFrame);
        EXPECT_EQ(stops, p.stopsAtFrame < 0 ? 0 : 1);
        EXPECT_EQ(player->isBusy(), p.stopsAtFrame < 0);
        player->stop();
        // A play that ended by itself has already counted 1 and adds nothing here; an endless one
        // goes from 0 to 1.
        EXPECT_EQ(stops, 1); // an explicit stop of a running play publishes the event too
        player->stop();
        EXPECT_EQ(stops, 1);
    }
}

TEST(AnimPlayer, ClearedLinksLeaveTheTargetAndAStopListenerMayRestart) {
    auto curve = fourKeys();
    auto player = engine::AnimPlayer::create();
    double shown = 0;
    player->addLink(curve, [&](double v) { shown = v; });
    player->setSpan(0, 0.3);
    int restarts = 0;
    player->setStopListener([&] {
        if (restarts++ == 0) player->start();
    });
    player->start();
    // One start frame and 18 advancing ones reach 0.3 s, so the listener fires in the last of
    // them.
    for (int i = 0; i < 19; ++i)
        engine::Loop::instance().runFrame();
    EXPECT_TRUE(player->isBusy()); // restarted by its listener
    EXPECT_EQ(shown, 1);
    player->clearLinks();
    // With the link still in place, key 2 would show after 6 of these frames.
    for (int i = 0; i < 8; ++i)
        engine::Loop::instance().runFrame();
    EXPECT_EQ(shown, 1);
    player->stop();
    EXPECT_EQ(restarts, 2);
}
