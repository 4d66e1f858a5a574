#pragma once
// Named colours as red, green, blue, alpha, each from 0 to 1.

namespace nimbo {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

namespace color {

Rgba aquaBlue();
Rgba black();
Rgba blue();
Rgba green();
// Grey by darkness: 0 is white, 1 is black; alpha 1.
Rgba greyPercent(double p);
Rgba magenta();
Rgba red();
Rgba orange();
Rgba white();
Rgba yellow();

} // namespace color
} // namespace nimbo
