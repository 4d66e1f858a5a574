/*
 * Reads the left mouse button as finger 0 and sends each touch through report, which offers it to
 * the native dialog first and then to the callback, if one is set.
 */
#include "engine/inputTouch.h"

#include "engine/nativeDialog.h"

#include <SDL.h>

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
    case TouchPhase::Down:
        return "down";
    case TouchPhase::Move:
        return "move";
    case TouchPhase::Up:
        return "up";
    }
    return "?";
}

void TouchSensor::report(const TouchEvent& event) {
    // A native dialog that is shown takes every touch.
    if (NativeDialog::instance().takeTouch(event)) return;
    if (mCallback) mCallback(event);
}

void TouchSensor::handleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const SDL_MouseButtonEvent& b = event.button;
        if (b.button != SDL_BUTTON_LEFT) return;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Drops a press while already held and a release without a press, so downs and ups from
        // the mouse alternate.
        if (down == mHeld) return;
        mHeld = down;
        report({down ? TouchPhase::Down : TouchPhase::Up, 0, double(b.x), double(b.y), 1});
        break;
    }
    case SDL_MOUSEMOTION:
        // Moves count just between a press and its release.
        if (!mHeld) return;
        report({TouchPhase::Move, 0, double(event.motion.x), double(event.motion.y), 1});
        break;
    default:
        break;
    }
}

} // namespace engine
