#pragma once
// Maps a (possibly fractional) pixel rectangle of the display onto the world:
// world units across and down, origin at the rectangle's centre, y up.

namespace engine {

struct Vec2 {
    double x = 0;
    double y = 0;
};

class Viewport {
  public:
    // The pixel rectangle drawn into: from (x, y) to (x + width, y + height).
    void setSize(double x, double y, double width, double height);
    // World units across and down the rectangle.
    void setScale(double unitsX, double unitsY);

    double x() const { return mX; }
    double y() const { return mY; }
    double width() const { return mWidth; }
    double height() const { return mHeight; }
    double unitsX() const { return mUnitsX; }
    double unitsY() const { return mUnitsY; }

    // Pixels per world unit along each axis.
    double pixelsPerUnitX() const { return mWidth / mUnitsX; }
    double pixelsPerUnitY() const { return mHeight / mUnitsY; }

    Vec2 worldToWindow(Vec2 world) const;
    Vec2 windowToWorld(Vec2 window) const;

  private:
    double mX = 0, mY = 0, mWidth = 960, mHeight = 640;
    double mUnitsX = 960, mUnitsY = 640;
};

} // namespace engine
