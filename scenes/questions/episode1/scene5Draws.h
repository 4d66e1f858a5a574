#pragma once
// The draws of the fifth scene's counting and memory questions, kept apart
// from the scripts so that they can be checked over many seeds.
#include "engine/geometry.h"

#include <random>
#include <string>
#include <vector>

namespace nimbo::scene5 {

// The scripts' shuffle: for i from the last position down to the second,
// swap position i with a position drawn uniformly from the first to i.
template <typename T> void shuffle(std::vector<T>& list, std::mt19937_64& random) {
    for (int i = int(list.size()) - 1; i >= 1; --i) {
        int j = std::uniform_int_distribution<int>(0, i)(random);
        using std::swap;
        swap(list[std::size_t(i)], list[std::size_t(j)]);
    }
}

// ---- the bumper-car doors ----

// The door flags of the six cars (true: open), `open` of them open, shuffled.
std::vector<bool> doorFlags(int open, std::mt19937_64& random);
// The first step's answers before the shuffle: open, open + 1, open + 2, open - 1.
std::vector<int> countAnswers(int open);
// The second step's answers before the shuffle: 0, 6, 4, 2 with each of
// close, open, stillOpen and 6 - stillOpen that the list lacks written over
// the next of its first three positions. Four distinct values holding `close`.
std::vector<int> closedAnswers(int open, int close);

// ---- the memory buttons ----

struct MemoryButton {
    std::string color;
    int expectedTouches = 0;
    engine::Vec2 loc;
};

constexpr double BUTTON_SPACING = 220;
constexpr int MIN_X = -360, MAX_X = 360, MIN_Y = -200, MAX_Y = 80;

// The four buttons in the asked order: the colours mixed by 12 passes, the
// counts (1 to 4 each) drawn again until they add up to 10, and places
// within the rectangle at least BUTTON_SPACING apart (the placement starts
// over when the buttons placed leave no room for the next).
std::vector<MemoryButton> drawMemoryButtons(std::mt19937_64& random);
// "Touch the red button twice, then blue, then yellow three times, then green four times."
std::string memoryInstruction(const std::vector<MemoryButton>& buttons);

} // namespace nimbo::scene5
