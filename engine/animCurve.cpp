/*
 * Keeps keys in numbered slots and reads the curve by finding the two keys around a time and
 * easing between them, which relies on the keys being in ascending time.
 */
#include "engine/animCurve.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

void AnimCurve::setKey(int i, double time, double value, Ease mode) {
    if (i < 1 || i > size()) throw std::out_of_range("animation curve key out of range");
    mKeys[std::size_t(i - 1)] = {time, value, mode};
}

double AnimCurve::valueAt(double time) const {
    if (mKeys.empty()) return 0;
    // A key counts as reached within a small tolerance: thirty steps of 1/60 s reach 0.5 s.
    time += 1e-9;
    if (time <= mKeys.front().time) return mKeys.front().value;
    if (time >= mKeys.back().time) return mKeys.back().value;
    // The two returns above leave time strictly between the first and last key, so next - 1 and
    // next both exist.
    auto next = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                 [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    if (b.time <= a.time) return b.value;
    return a.value + (b.value - a.value) * ease(a.mode, (time - a.time) / (b.time - a.time));
}

} // namespace engine
