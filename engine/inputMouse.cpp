/*
 * Tracks the pointer, the held buttons and the frames of the last press and release, and sends
 * touches through the base class's report. handleEvent writes this state; down and up compare it
 * with the loop's current frame, so they stay true until the frame number changes.
 */
#include "engine/inputMouse.h"

#include "engine/loop.h"

#include <SDL.h>

namespace engine {

namespace {

// Separate bits let mButtons hold several buttons: left and right give 5, and releasing left
// leaves 4. Other buttons give 0 and are ignored.
unsigned buttonBit(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_RIGHT:
        return 4;
    default:
        return 0;
    }
}

} // namespace

void MouseTouchSensor::handleEvent(const SDL_Event& event) {
    std::int64_t frame = Loop::instance().frame();
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        unsigned bit = buttonBit(b.button);
        if (bit == 0) return;
        mX = b.x;
        mY = b.y;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // State is updated before report, so a callback that asks isDown or down sees this
            // press.
            mButtons |= bit;
            mArmed = true;
            mDownFrame = frame;
            report({TouchPhase::Down, 0, mX, mY, 1});
        } else {
            mButtons &= ~bit;
            mArmed = false;
            mUpFrame = frame;
            report({TouchPhase::Up, 0, mX, mY, 1});
        }
        break;
    }
    case SDL_MOUSEMOTION:
        mX = event.motion.x;
        mY = event.motion.y;
        if (mArmed) report({TouchPhase::Move, 0, mX, mY, 1});
        break;
    default:
        break;
    }
}

bool MouseTouchSensor::down() const {
    return mDownFrame == Loop::instance().frame();
}

bool MouseTouchSensor::up() const {
    return mUpFrame == Loop::instance().frame();
}

} // namespace engine
