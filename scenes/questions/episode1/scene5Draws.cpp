/*
 * Draws the random content of the counting and memory questions and builds the answer lists and
 * the spoken-style instruction from it. All randomness comes from the generator passed in, so the
 * order of the draws is part of the result for a given seed. The memory draw takes colours, then
 * counts, then places, and its list order is the order the instruction names.
 */
#include "scenes/questions/episode1/scene5Draws.h"

#include <algorithm>
#include <cmath>

namespace nimbo::scene5 {

namespace {

int uniform(std::mt19937_64& random, int min, int max) {
    return std::uniform_int_distribution<int>(min, max)(random);
}

const char* countWord(int count) {
    switch (count) {
    case 2:
        return " twice";
    case 3:
        return " three times";
    case 4:
        return " four times";
    default:
        return "";
    }
}

// Tries enough places for one button that a free one is all but certain to
// be found when there is room; after that the placement starts over.
constexpr int kTriesPerButton = 2000;

} // namespace

std::vector<bool> doorFlags(int open, std::mt19937_64& random) {
    std::vector<bool> flags(6, false);
    for (int i = 0; i < open && i < 6; ++i)
        flags[std::size_t(i)] = true;
    shuffle(flags, random);
    return flags;
}

std::vector<int> countAnswers(int open) {
    return {open, open + 1, open + 2, open - 1};
}

std::vector<int> closedAnswers(int open, int close) {
    int stillOpen = open - close;
    std::vector<int> list = {0, 6, 4, 2};
    std::size_t next = 0;
    // With open 3 and close 1, 1 and 3 replace 0 and 6, while 2 and 4 are already there: the list
    // becomes 1, 3, 4, 2.
    for (int value : {close, open, stillOpen, 6 - stillOpen})
        if (std::find(list.begin(), list.end(), value) == list.end() && next < 3)
            list[next++] = value;
    return list;
}

std::vector<MemoryButton> drawMemoryButtons(std::mt19937_64& random) {
    std::vector<std::string> colors = {"red", "blue", "yellow", "green"};
    for (int pass = 0; pass < 12; ++pass)
        for (std::size_t j = 0; j < colors.size(); ++j)
            std::swap(colors[j], colors[std::size_t(uniform(random, 0, 3))]);

    std::vector<MemoryButton> buttons(4);
    for (std::size_t i = 0; i < 4; ++i)
        buttons[i].color = colors[i];
    // All four counts are redrawn together until they fit; adjusting only the last could push it
    // outside 1 to 4.
    for (;;) {
        int sum = 0;
        for (auto& b : buttons)
            sum += b.expectedTouches = uniform(random, 1, 4);
        if (sum == 10) break;
    }

    for (std::size_t placed = 0; placed < buttons.size();) {
        bool found = false;
        for (int t = 0; t < kTriesPerButton && !found; ++t) {
            engine::Vec2 p{double(uniform(random, MIN_X, MAX_X)),
                           double(uniform(random, MIN_Y, MAX_Y))};
            // Compares only with the buttons already placed, since the others still hold no drawn
            // place. The first button has none to compare with and takes its first draw.
            found = std::all_of(
                buttons.begin(), buttons.begin() + long(placed), [&](const MemoryButton& other) {
                    return std::hypot(p.x - other.loc.x, p.y - other.loc.y) >= BUTTON_SPACING;
                });
            if (found) buttons[placed].loc = p;
        }
        // A failed search drops every place and begins again at the first button.
        placed = found ? placed + 1 : 0;
    }
    return buttons;
}

std::string memoryInstruction(const std::vector<MemoryButton>& buttons) {
    std::string text = "Touch the ";
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) text += ", then ";
        text += buttons[i].color;
        if (i == 0) text += " button";
        text += countWord(buttons[i].expectedTouches);
    }
    return text + ".";
}

} // namespace nimbo::scene5
