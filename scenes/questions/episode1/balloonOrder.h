#pragma once
// The order of the balloons question (scene 3, question 3): the balloons are
// to be touched from right to left, but by the red-balloon rule the red one,
// the leftmost, comes first. So the order is red, green, yellow, blue.
#include "objects/balloon.h"

#include <array>

namespace nimbo {

inline constexpr std::array<int, 4> kBalloonOrder = {Balloon::STYLE_RED, Balloon::STYLE_GREEN,
                                                     Balloon::STYLE_YELLOW, Balloon::STYLE_BLUE};

enum class BalloonAnswer { Next, Fail, Win };

// What a touch on the balloon of `style` means when it is the touch expected
// at `position` (from 1): the red balloon never fails; green and yellow go on
// only in their place; blue wins in the last place and fails anywhere else.
inline BalloonAnswer balloonAnswer(int style, int position) {
    if (style == Balloon::STYLE_RED) return BalloonAnswer::Next;
    bool inPlace = position >= 1 && position <= int(kBalloonOrder.size()) &&
                   kBalloonOrder[std::size_t(position - 1)] == style;
    if (!inPlace) return BalloonAnswer::Fail;
    return position == int(kBalloonOrder.size()) ? BalloonAnswer::Win : BalloonAnswer::Next;
}

} // namespace nimbo
