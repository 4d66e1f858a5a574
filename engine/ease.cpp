/*
 * Maps a clamped time fraction to an eased one; the curves other than Linear and Flat are built
 * from powers or smoothstep.
 */
#include "engine/ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
double smoothstep(double t) {
    return t * t * (3 - 2 * t);
}
double in(double t, double power) {
    return std::pow(t, power);
}
// The in curve turned around: t = 0.25 with power 2 gives 1 - 0.5625 = 0.4375.
double out(double t, double power) {
    return 1 - std::pow(1 - t, power);
}
} // namespace

double ease(Ease mode, double t) {
    // Also keeps the base of pow from going negative, where a power of 1.5 has no real result.
    t = std::clamp(t, 0.0, 1.0);
    switch (mode) {
    case Ease::Linear:
        return t;
    case Ease::EaseIn:
        return in(t, 2);
    case Ease::EaseOut:
        return out(t, 2);
    case Ease::SoftEaseIn:
        return in(t, 1.5);
    case Ease::SoftEaseOut:
        return out(t, 1.5);
    case Ease::SharpEaseIn:
        return in(t, 4);
    case Ease::SharpEaseOut:
        return out(t, 4);
    case Ease::Smooth:
        return smoothstep(t);
    case Ease::SoftSmooth:
        return 0.5 * (t + smoothstep(t));
    case Ease::SharpSmooth:
        return smoothstep(smoothstep(t));
    case Ease::Flat:
        return t < 1 ? 0 : 1;
    }
    return t;
}

} // namespace engine
