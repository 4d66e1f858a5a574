/*
 * Converts points between world units and window pixels about the rectangle's centre, flipping y
 * because window y grows downward.
 */
#include "engine/viewport.h"

namespace engine {

void Viewport::setSize(double x, double y, double width, double height) {
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
}

void Viewport::setScale(double unitsX, double unitsY) {
    mUnitsX = unitsX;
    mUnitsY = unitsY;
}

// With the default rectangle and units, world (100, 50) gives window (580, 270).
Vec2 Viewport::worldToWindow(Vec2 world) const {
    return {mX + mWidth * 0.5 + world.x * pixelsPerUnitX(),
            mY + mHeight * 0.5 - world.y * pixelsPerUnitY()};
}

Vec2 Viewport::windowToWorld(Vec2 window) const {
    return {(window.x - mX - mWidth * 0.5) / pixelsPerUnitX(),
            (mY + mHeight * 0.5 - window.y) / pixelsPerUnitY()};
}

} // namespace engine
