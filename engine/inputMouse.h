#pragma once
// The mouse as the touch sensor of desktop builds: the left, middle and right
// buttons all act as finger 0.
#include "engine/inputTouch.h"

#include <cstdint>

namespace engine {

class MouseTouchSensor : public TouchSensor {
  public:
    // A press of any of the three buttons reports a touch-down of finger 0 at
    // the pointer and arms move reporting; a release reports a touch-up and
    // disarms it. While armed every pointer move reports a move. Tap count 1.
    void handleEvent(const SDL_Event& event) override;

    // Whether any of the three buttons went down (or up) in this frame.
    bool down() const;
    bool up() const;
    // Whether any of the three buttons is held.
    bool isDown() const { return mButtons != 0; }
    // The pointer position (starts at (0, 0)); the finger is always 0.
    double x() const { return mX; }
    double y() const { return mY; }
    // 1 while a button is held, else 0.
    int activeTouches() const { return isDown() ? 1 : 0; }
    bool hasTouches() const { return isDown(); }

  private:
    double mX = 0, mY = 0;
    unsigned mButtons = 0; // bit per held button
    bool mArmed = false;
    std::int64_t mDownFrame = -1, mUpFrame = -1;
};

} // namespace engine
