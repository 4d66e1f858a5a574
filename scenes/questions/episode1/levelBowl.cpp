/*
 * Turns the bowl by one step per call and smooths the sensor's tilt into the water's direction;
 * the bowl, the filter and the last water angle carry over between calls.
 */
#include "scenes/questions/episode1/levelBowl.h"

#include "common/libs/line.h"

#include <cmath>

namespace nimbo {

LevelBowl::LevelBowl(Frame frame, const engine::LevelReading& first) : mFrame(frame) {
    if (frame == Frame::Desktop) return;
    double sign = frame == Frame::Ios ? -1 : 1;
    mLastX = sign * first[0];
    mLastY = sign * first[1];
}

bool LevelBowl::update(const engine::LevelReading& reading) {
    double sign = mFrame == Frame::Ios ? -1 : 1;
    double x = sign * reading[0], y = sign * reading[1], z = reading[2];
    mBowl += mStep;

    x = FILTER_FACTOR * x + (1 - FILTER_FACTOR) * mLastX;
    y = FILTER_FACTOR * y + (1 - FILTER_FACTOR) * mLastY;
    // The filter's memory is the smoothed tilt before it is scaled to unit length.
    mLastX = x;
    mLastY = y;
    double length = std::hypot(x, y);
    if (length != 0) {
        x /= length;
        y /= length;
    }
    double angle = line::angle(0, 0, x, y);
    double flat = std::fabs(z) / (mFrame == Frame::Android ? kAndroidScale : 1);
    if (flat > kFlat) angle = mContents;

    // Takes the shorter way round: bowl 350 and water 10 differ by 340, which becomes 20.
    double difference = std::fabs(mBowl - angle);
    if (difference > 180) difference = 360 - difference;
    // The frame that stops the bowl is not judged; later ones are.
    if (!mFinishing && mBowl > kFullTurn) {
        mStep = 0;
        mFinishing = true;
    } else if (difference > FAIL_THRESHOLD && mBowl > kGrace) {
        return false;
    }
    mContents = angle;
    return true;
}

} // namespace nimbo
