#pragma once
// The level bowl of scene 3, question 5, as numbers: a bowl on a wheel turns
// slowly counter-clockwise, one whole turn, and the water inside it points
// where the level sensor says gravity is. The player keeps the water within
// FAIL_THRESHOLD degrees of the bowl by turning the device with it.
#include "engine/levelSensor.h"

namespace nimbo {

class LevelBowl {
  public:
    static constexpr double FAIL_THRESHOLD = 50; // degrees between bowl and water
    static constexpr double FILTER_FACTOR = 0.1; // weight of a new reading
    static constexpr double kTurningStep = 0.3;  // degrees per frame
    // Past this rotation the bowl stops turning and the last second begins.
    static constexpr double kFullTurn = 358;
    // The first frames, up to this rotation, never fail.
    static constexpr double kGrace = 1;
    // Above this |z| (in g) the device lies nearly flat and the water keeps its direction.
    static constexpr double kFlat = 0.9;
    // Android reads m/s^2; its z is divided by this before the comparison.
    static constexpr double kAndroidScale = 9.5;

    // The sensor's frame differs by platform: x and y are negated on iOS,
    // and Android's z is scaled.
    enum class Frame { Desktop, Ios, Android };

    // The last filtered tilt starts as the reading's x and y on a device, else (0, 0).
    LevelBowl(Frame frame, const engine::LevelReading& first);

    // One frame: turns the bowl by the turning step, filters the reading into
    // the water's direction and compares it with the bowl. Returns false when
    // the water has left the bowl (the water then keeps its last rotation).
    bool update(const engine::LevelReading& reading);

    double bowlRotation() const { return mBowl; }
    double contentsRotation() const { return mContents; }
    bool finishing() const { return mFinishing; }

  private:
    Frame mFrame;
    double mLastX = 0, mLastY = 0;
    double mStep = kTurningStep;
    bool mFinishing = false;
    double mBowl = 0, mContents = 0;
};

} // namespace nimbo
