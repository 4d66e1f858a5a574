#pragma once
// The rules of the ride (scene 4, questions 3 and 4): the lever's travel and
// which carts of the wheel count as rightmost.
#include <cstddef>
#include <vector>

namespace nimbo {

// The lever's height in its control box: it moves only strictly between the
// bounds, and a release at the threshold or lower is the maximum setting.
inline constexpr double LEVER_MAX_BOUNDS = 190, LEVER_MIN_BOUNDS = 27, LEVER_WIN_THRESHOLD = 50;
// The lever's height at the start.
inline constexpr double kLeverStart = 74;

// The lever's height after a vertical move of `dy` (up positive): the new
// height when it lies strictly between the bounds, else the height it has.
inline double leverAfterMove(double height, double dy) {
    double wouldBe = height + dy;
    return wouldBe > LEVER_MIN_BOUNDS && wouldBe < LEVER_MAX_BOUNDS ? wouldBe : height;
}
inline bool leverAtMaximum(double height) {
    return height <= LEVER_WIN_THRESHOLD;
}

// Carts whose world x differ by less than this are level (the turning wheel
// computes them through its rotation, so level carts differ by rounding).
inline constexpr double kLevelTolerance = 1e-6;

// The indices, in wheel order, of the rightmost carts: those that no cart
// lies strictly right of.
inline std::vector<std::size_t> rightmostCarts(const std::vector<double>& xs) {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        bool beaten = false;
        for (double other : xs)
            beaten = beaten || other > xs[i] + kLevelTolerance;
        if (!beaten) found.push_back(i);
    }
    return found;
}

} // namespace nimbo
