#pragma once
// The touch sensor: reports touch-downs, moves and touch-ups with the finger's
// index and its position in window pixels to one callback.
#include <functional>

union SDL_Event;

namespace engine {

// The platform's touch phases.
enum class TouchPhase {
    Down = 0, // a finger touches
    Move = 1, // a finger moves while touching
    Up = 2,   // a finger lifts
};

const char* touchPhaseName(TouchPhase phase);

struct TouchEvent {
    TouchPhase phase = TouchPhase::Down;
    int index = 0; // 0 for the first finger, counting up
    double x = 0;  // window pixels, origin top-left, y down
    double y = 0;
    int tapCount = 1;
};

class TouchSensor {
  public:
    using Callback = std::function<void(const TouchEvent&)>;

    virtual ~TouchSensor() = default;

    // Installs the one callback touches are reported to (replaces the previous one).
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    bool hasCallback() const { return bool(mCallback); }

    // Reports a touch as this sensor's own (the input file's touches).
    void report(const TouchEvent& event);

    // Reads an SDL event. The device's sensor takes the mouse's left button as
    // finger 0 (a touch screen's first finger arrives the same way, as SDL
    // turns it into the left button).
    virtual void handleEvent(const SDL_Event& event);

  private:
    Callback mCallback;
    bool mHeld = false;
};

} // namespace engine
