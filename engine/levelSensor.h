#pragma once
// The level sensor: the gravity vector in the device's frame, polled each
// frame. Desktop builds have none: it reads (0, 0, 0) and nothing changes it.
// On a simulated device it reads in the platform's units (about 1 at rest on
// iOS, in g; about 9.8 on Android, in m/s^2) and starts held upright in
// landscape; the input file sets it, and in a window keys tilt, turn and shake it.
#include <array>

struct SDL_KeyboardEvent;

namespace engine {

using LevelReading = std::array<double, 3>; // x, y, z

class LevelSensor {
  public:
    enum class Kind {
        None,    // desktop: always (0, 0, 0)
        Ios,     // x and y point against the Android ones; 1 g at rest
        Android, // 9.81 m/s^2 at rest
    };

    // Chooses the platform's sensor and puts the device upright in landscape.
    void setKind(Kind kind);
    Kind kind() const { return mKind; }

    // The reading of this frame.
    LevelReading read() const;
    // Sets the vector at rest, in the platform's units (ignored on desktop).
    void set(const LevelReading& reading);

    // Keys of a window: Left and Right turn the device in the screen's plane
    // by 5 degrees, Up and Down tilt it towards lying flat and back, T turns
    // it upside down, S shakes it for 12 frames. Returns whether it used the key.
    bool handleKey(const SDL_KeyboardEvent& key);
    // Advances a shake by one frame (the loop's Input phase).
    void step();

  private:
    void turn(double degrees);
    void tilt(double degrees);

    Kind mKind = Kind::None;
    LevelReading mRest{0, 0, 0};
    int mShakeFrames = 0;
    int mShakeSign = 1;
};

} // namespace engine
