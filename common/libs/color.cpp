/*
 * Returns each colour as a new opaque value. Only greyPercent computes one: it takes a fraction,
 * does not clamp it, and turns 0.25 into 0.75 for red, green and blue.
 */
#include "common/libs/color.h"

#include "common/libs/safe.h"

namespace nimbo::color {

Rgba aquaBlue() {
    return {0, 1, 1, 1};
}
Rgba black() {
    return {0, 0, 0, 1};
}
Rgba blue() {
    return {0, 0, 1, 1};
}
Rgba green() {
    return {0, 1, 0, 1};
}
Rgba greyPercent(double p) {
    return {1 - p, 1 - p, 1 - p, 1};
}
Rgba magenta() {
    return {1, 0, 1, 1};
}
Rgba red() {
    return {1, 0, 0, 1};
}
Rgba orange() {
    return {1, 0.6, 0, 1};
}
Rgba white() {
    return {1, 1, 1, 1};
}
Rgba yellow() {
    return {1, 1, 0, 1};
}

} // namespace nimbo::color

NIMBO_MODULE("common.libs.color") {}
