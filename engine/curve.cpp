#include "engine/curve.h"

#include <algorithm>

namespace engine {

namespace {
// Step sums of 1/60 s miss key times such as 5/24 s by a rounding error.
constexpr double kTimeSlack = 1e-9;
} // namespace

void AnimCurve::setKey(int index, double time, double value, bool flat) {
    mKeys.at(std::size_t(index - 1)) = {time, value, flat};
}

double AnimCurve::valueAt(double time) const {
    if (mKeys.empty()) return 0;
    auto after = std::upper_bound(mKeys.begin(), mKeys.end(), time + kTimeSlack,
                                  [](double t, const Key& k) { return t < k.time; });
    if (after == mKeys.begin()) return mKeys.front().value;
    const Key& at = *(after - 1);
    if (at.flat || after == mKeys.end() || after->time <= at.time) return at.value;
    double f = (time - at.time) / (after->time - at.time);
    return at.value + (after->value - at.value) * std::clamp(f, 0.0, 1.0);
}

} // namespace engine
