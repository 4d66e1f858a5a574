/*
 * Keeps run time as a list of segments and shows their sum in a text box, driven by a machine of
 * three states. resume, pause and stop only request a state; the state scripts do the work. The
 * running script opens a segment and keeps rewriting it from the clock, so time spent in the other
 * states is not counted.
 */
#include "objects/timer.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/font.h"
#include "common/objects/fsm.h"
#include "common/objects/group.h"
#include "common/objects/textbox.h"
#include "engine/loop.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace nimbo {

std::string formattedTime(double time) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", time);
    return text;
}

namespace {
double clock() {
    return engine::Loop::instance().time();
}
} // namespace

Timer::Timer(Context& context) : mOwner(context) {
    getClassName.override([](const auto&) { return std::string("timer"); });
    mLayer = newLayer(context);
    mFlipGroup = newGroup(context);
    // Scaling both axes by -1 is a half turn about the origin: the text's place (-370, -295)
    // becomes (370, 295).
    mFlipGroup->setScl(-1, -1);
    // The text box must exist before the machine starts, because the paused script uses mText.
    makeText("");
    mFsm = newFsm(context);
    mPaused = newState(context);
    mPaused->script([this] { mText->setVisible(false); });
    mRunning = newState(context);
    mRunning->script([this] { runningBody(); });
    mStopped = newState(context);
    mStopped->script([] {});
    mFsm->start(mPaused);
    destroy.override([this](const Op<void()>::Super& super) {
        // Stops the machine before the text and states that its scripts use are released.
        if (mFsm) mFsm->stop();
        super();
        mFsm.reset();
        mPaused.reset();
        mRunning.reset();
        mStopped.reset();
        mText.reset();
        mFlipGroup.reset();
        mLayer.reset();
        mSegments.clear();
        mPulse = {};
    });
}

void Timer::makeText(const std::string& text) {
    mText = newTextbox(mOwner);
    mText->setFont(loadFont(mOwner, "resources/TOONISH.ttf", 20));
    mText->setAlignment(engine::Align::Left);
    mText->setSize(180, 65);
    mText->setLoc(-370, -295);
    mText->setColor(0, 0, 0, 1);
    mText->setPriority(2);
    mText->setLayer(mLayer);
    mText->setVisible(false);
    mText->setString(text);
}

double Timer::getTime() const {
    double total = 0;
    for (double segment : mSegments)
        total += segment;
    return total;
}

std::string Timer::getText() const {
    return formattedTime(getTime());
}

void Timer::update() {
    // Calling back() on an empty vector is undefined, so there must be a segment to update.
    if (mSegments.empty() || !mText) return;
    // Recomputed from the start of the segment, not increased per frame, so a slow frame loses no
    // time.
    mSegments.back() = clock() - mSegmentStart;
    mText->setString(getText());
}

void Timer::runningBody() {
    print("timer in running state");
    mText->setVisible(true);
    mSegmentStart = clock();
    // Earlier segments stay, so the total goes on: 3.2 seconds, then a pause, then 1.5 give 4.7.
    mSegments.push_back(0);
    mPulse = {};
    auto step = [this] { update(); };
    for (;;) {
        update();
        safe::yield();
        // A pulse starts once the fraction of the total reaches 0.8: 12.4 loops on, 12.8 goes
        // through. The two animations last 0.3 seconds together, so the pulse ends near 13.1,
        // below the mark again, and each second gets one pulse.
        if (std::fmod(getTime(), 1.0) < 0.8) continue;
        // One animation and its curves serve every pulse of the period.
        mPulse = mText->seekSclReuse(1.1, 1.1, 0.1, engine::Ease::SoftEaseOut,
                                     mPulse.action ? &mPulse : nullptr);
        util::wait(mPulse.action, step);
        mPulse = mText->seekSclReuse(0.95, 0.95, 0.2, engine::Ease::SoftEaseIn, &mPulse);
        util::wait(mPulse.action, step);
    }
}

void Timer::change(const std::shared_ptr<State>& state) {
    if (!mFsm || mFsm->getState() == state) return;
    mFsm->goTo(state);
}

void Timer::resume() {
    change(mRunning);
}
void Timer::pause() {
    change(mPaused);
}
void Timer::stop() {
    change(mStopped);
}
// Leaves the running state before dropping the segments. The text box keeps its old string until
// the next run rewrites it.
void Timer::reset() {
    pause();
    mSegments.clear();
}

void Timer::setColor(double r, double g, double b, double a) {
    if (mText) mText->setColor(r, g, b, a);
}

void Timer::flip() {
    if (!mText) return;
    if (!mFlipped) {
        mFlipGroup->insertChild(mText);
    } else {
        // Turning upright replaces the box instead of taking it out of the group. Its string is
        // carried over, a non-string value as "", while makeText sets the colour to black.
        std::string text = mText->getText().is_string() ? mText->getText().get<std::string>() : "";
        mText->destroy();
        makeText(text);
    }
    mText->setVisible(false);
    mText->setVisible(true);
    mFlipped = !mFlipped;
}

std::string Timer::getStateName() const {
    std::shared_ptr<State> state = mFsm ? mFsm->getState() : nullptr;
    if (!state) return "";
    if (state == mPaused) return "paused";
    if (state == mRunning) return "running";
    return "stopped";
}

NIMBO_MODULE("objects.timer") {
    contextMgr.registerFactoryMethod(
        newTimer, [](Context& context) { return std::make_shared<Timer>(context); });
}

} // namespace nimbo
