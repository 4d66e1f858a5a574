#include "engine/animPlayer.h"

#include "engine/loop.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Running players, kept alive while they run, stepped in start order.
std::vector<std::shared_ptr<AnimPlayer>>& running() {
    static std::vector<std::shared_ptr<AnimPlayer>> players;
    return players;
}

void ensureHook() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    Loop::instance().addHook(Phase::Actions, [](double dt) { AnimPlayer::stepAll(dt); });
}

constexpr double kSlack = 1e-9;
} // namespace

std::shared_ptr<AnimPlayer> AnimPlayer::create() {
    return std::shared_ptr<AnimPlayer>(new AnimPlayer);
}

void AnimPlayer::addLink(std::shared_ptr<const AnimCurve> curve, Target target) {
    mLinks.push_back({std::move(curve), std::move(target)});
}

void AnimPlayer::setSpan(double start, double end) {
    mSpanStart = std::min(start, end);
    mSpanEnd = std::max(start, end);
}

void AnimPlayer::apply() {
    std::vector<Link> links = mLinks; // a target may change the links
    for (const Link& link : links)
        if (link.curve && link.target) link.target(link.curve->valueAt(mTime));
}

void AnimPlayer::start() {
    ensureHook();
    mForward = true;
    mStartFrame = Loop::instance().frame();
    mTime = mMode == PlayMode::Reverse ? mSpanEnd : mSpanStart;
    if (!mBusy) running().push_back(shared_from_this());
    mBusy = true;
    apply();
}

void AnimPlayer::stop() {
    if (!mBusy) return;
    mBusy = false;
    std::erase(running(), shared_from_this());
    if (mOnStop) {
        auto listener = mOnStop; // the listener may replace itself
        listener();
    }
}

void AnimPlayer::step(double dt) {
    if (!mBusy) return;
    const double advance = dt * mSpeed;
    const double length = mSpanEnd - mSpanStart;
    bool ended = false;
    switch (mMode) {
    case PlayMode::Normal:
        mTime += advance;
        if (mTime >= mSpanEnd - kSlack) mTime = mSpanEnd, ended = true;
        break;
    case PlayMode::Reverse:
        mTime -= advance;
        if (mTime <= mSpanStart + kSlack) mTime = mSpanStart, ended = true;
        break;
    case PlayMode::Loop:
        mTime += advance;
        if (length <= 0) {
            mTime = mSpanStart;
        } else if (mTime >= mSpanEnd - kSlack) {
            mTime = mSpanStart + std::fmod(mTime - mSpanStart, length);
            if (mTime >= mSpanEnd - kSlack) mTime = mSpanStart;
        }
        break;
    case PlayMode::PingPong:
        if (length <= 0) {
            mTime = mSpanStart;
            break;
        }
        mTime += mForward ? advance : -advance;
        // Reflect at the ends as often as the step crosses them.
        while (mTime > mSpanEnd + kSlack || mTime < mSpanStart - kSlack) {
            if (mTime > mSpanEnd)
                mTime = 2 * mSpanEnd - mTime, mForward = false;
            else
                mTime = 2 * mSpanStart - mTime, mForward = true;
        }
        break;
    }
    apply();
    if (ended) stop();
}

void AnimPlayer::stepAll(double dt) {
    std::vector<std::shared_ptr<AnimPlayer>> players = running();
    const long long frame = Loop::instance().frame();
    for (const auto& player : players)
        if (player->mStartFrame != frame) player->step(dt);
}

} // namespace engine
