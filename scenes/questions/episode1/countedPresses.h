#pragma once
// The rule of the counted presses (scene 4, question 1): yellow twice and
// blue twice, with red as the fourth press. Both counters go up at every
// touch-down; the press fails when yellow's or blue's count reaches 3, when
// the fourth press is not red, or when red is pressed at any other place.
// Passing plays are therefore any order of two yellows and two blues in
// presses 1, 2, 3 and 5 with red fourth; the fifth release passes.
#include <array>

namespace nimbo {

// The buttons from left to right.
enum class PressColor { Yellow = 0, Blue = 1, Red = 2 };
enum class PressVerdict { Go, Fail };

// The release that passes: the fifth.
inline constexpr int kPassingPresses = 5;

struct PressCount {
    std::array<int, 3> counts{0, 0, 0};
    int total = 0;

    // Counts a touch-down on the colour and judges it.
    PressVerdict press(PressColor color) {
        ++counts[std::size_t(color)];
        ++total;
        if (counts[std::size_t(PressColor::Yellow)] == 3 ||
            counts[std::size_t(PressColor::Blue)] == 3)
            return PressVerdict::Fail;
        if ((total == 4) != (color == PressColor::Red)) return PressVerdict::Fail;
        return PressVerdict::Go;
    }
};

// The press the test player makes after `total` presses: yellow, yellow,
// blue, red, blue.
inline PressColor nextRightPress(int total) {
    switch (total) {
    case 0:
    case 1:
        return PressColor::Yellow;
    case 3:
        return PressColor::Red;
    default:
        return PressColor::Blue;
    }
}

} // namespace nimbo
