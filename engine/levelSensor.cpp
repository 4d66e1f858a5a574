#include "engine/levelSensor.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr int kShakeFrames = 12;
constexpr double kTurnStep = 5; // degrees per key press

double unitOf(LevelSensor::Kind kind) {
    return kind == LevelSensor::Kind::Android ? 9.81 : 1.0;
}

double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

void LevelSensor::setKind(Kind kind) {
    mKind = kind;
    mShakeFrames = 0;
    // Held upright in landscape: gravity along +x on Android and along -x on
    // iOS, whose readings the questions negate.
    switch (kind) {
    case Kind::None:
        mRest = {0, 0, 0};
        break;
    case Kind::Ios:
        mRest = {-1, 0, 0};
        break;
    case Kind::Android:
        mRest = {9.81, 0, 0};
        break;
    }
}

LevelReading LevelSensor::read() const {
    if (mKind == Kind::None || mShakeFrames == 0) return mRest;
    // A shake jolts the reading by two units to alternating sides each frame.
    double jolt = 2 * unitOf(mKind) * mShakeSign;
    return {mRest[0] + jolt, mRest[1] + jolt, mRest[2]};
}

void LevelSensor::set(const LevelReading& reading) {
    if (mKind != Kind::None) mRest = reading;
}

void LevelSensor::turn(double degrees) {
    double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    double x = mRest[0], y = mRest[1];
    mRest[0] = x * c - y * s;
    mRest[1] = x * s + y * c;
}

void LevelSensor::tilt(double degrees) {
    // Moves gravity between the screen's plane and its normal, keeping its direction in the plane.
    double planar = std::hypot(mRest[0], mRest[1]);
    double length = std::hypot(planar, mRest[2]);
    if (length == 0) return;
    double angle = std::atan2(std::fabs(mRest[2]), planar) + radians(degrees);
    angle = std::clamp(angle, 0.0, std::numbers::pi / 2);
    double newPlanar = length * std::cos(angle);
    // Lying flat the direction in the plane is lost: rise towards upright landscape.
    double upright = mKind == Kind::Ios ? -1 : 1;
    double dirX = planar > 0 ? mRest[0] / planar : upright;
    double dirY = planar > 0 ? mRest[1] / planar : 0;
    mRest = {dirX * newPlanar, dirY * newPlanar, -length * std::sin(angle)};
}

bool LevelSensor::handleKey(const SDL_KeyboardEvent& key) {
    if (mKind == Kind::None || key.type != SDL_KEYDOWN) return false;
    switch (key.keysym.sym) {
    case SDLK_LEFT:
        turn(kTurnStep);
        return true;
    case SDLK_RIGHT:
        turn(-kTurnStep);
        return true;
    case SDLK_UP:
        tilt(kTurnStep);
        return true;
    case SDLK_DOWN:
        tilt(-kTurnStep);
        return true;
    case SDLK_t:
        if (key.repeat) return true;
        turn(180);
        return true;
    case SDLK_s:
        if (key.repeat) return true;
        mShakeFrames = kShakeFrames + 1; // this frame's step takes one
        mShakeSign = 1;
        return true;
    default:
        return false;
    }
}

void LevelSensor::step() {
    if (mShakeFrames == 0) return;
    --mShakeFrames;
    mShakeSign = -mShakeSign;
}

} // namespace engine
