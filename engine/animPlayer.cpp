/*
 * Moves one curve time along and writes every linked curve's value at that time to its target.
 * onStart takes the direction and first time from the mode; step then advances the time, clamps,
 * wraps or reflects it into the span, and applies it.
 */
#include "engine/animPlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

void AnimPlayer::setLink(int i, std::shared_ptr<AnimCurve> curve,
                         const std::shared_ptr<Transform>& target, Attr attr) {
    if (i < 1 || i > linkCount()) throw std::out_of_range("animation link out of range");
    mLinks[std::size_t(i - 1)] = {std::move(curve), target, attr};
}

void AnimPlayer::setSpan(double start, double end) {
    mHasSpan = true;
    mSpanStart = start;
    mSpanEnd = end;
}

double AnimPlayer::spanEnd() const {
    if (mHasSpan) return mSpanEnd;
    double end = 0;
    for (const Link& l : mLinks)
        if (l.curve) end = std::max(end, l.curve->length());
    return end;
}

void AnimPlayer::onStart() {
    mDirection = mMode == Mode::Reverse ? -1 : 1;
    mTime = mMode == Mode::Reverse ? spanEnd() : spanStart();
    apply();
}

void AnimPlayer::apply() const {
    for (const Link& l : mLinks) {
        // Links hold their targets weakly, so one whose target is gone is skipped.
        auto target = l.target.lock();
        if (l.curve && target) target->setAttr(l.attr, l.curve->valueAt(mTime));
    }
}

bool AnimPlayer::step(double dt) {
    const double start = spanStart(), end = spanEnd(), length = end - start;
    const double eps = 1e-9;
    mTime += dt * mSpeed * mDirection;
    bool finished = false;
    switch (mMode) {
    case Mode::Normal:
    case Mode::Reverse:
        // The direction test keeps a first step of dt 0 from finishing a run at the edge it starts
        // from.
        if (mTime + eps >= end && mDirection > 0) mTime = end, finished = true;
        if (mTime - eps <= start && mDirection < 0) mTime = start, finished = true;
        break;
    case Mode::Loop:
        if (length <= 0)
            mTime = start;
        else if (mTime + eps >= end) {
            // The end is the next round's start; a time a rounding short of it
            // (thirty steps of 1/60 s for 0.5 s) counts as reached, as the
            // curve's keys do.
            double into = std::fmod(mTime - start, length);
            if (length - into <= eps) into = 0;
            // With a span of 1 to 3, time 3.5 leaves 0.5 and lands on 1.5.
            mTime = start + into;
        } else if (mTime < start)
            mTime = end - std::fmod(start - mTime, length);
        break;
    case Mode::PingPong:
        if (length <= 0)
            mTime = start;
        else {
            // A step may cross the span more than once: over 0 to 2, time 5 reflects to -1, then
            // to 1, flipping the direction twice.
            while (mTime > end || mTime < start) {
                if (mTime > end) mTime = 2 * end - mTime, mDirection = -mDirection;
                if (mTime < start) mTime = 2 * start - mTime, mDirection = -mDirection;
            }
        }
        break;
    }
    // Runs after the clamping, so a finishing step still writes the value at the exact edge.
    apply();
    return finished;
}

} // namespace engine
