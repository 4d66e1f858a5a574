#pragma once
// The checkpoint screen's texts (for the screen and its tests).
#include <string>

namespace nimbo::checkpoint {

// The rating of a scene: a prefix at 20 points, then the rating word at its size.
struct Rating {
    std::string prefix;
    std::string word;
    double size;
};
// By the scene's index, whatever the episode (1 to 5).
const Rating& ratingOf(int scene);
// The time line: the label and "seconds" dark grey, the time green with one decimal.
std::string timeText(double seconds);

} // namespace nimbo::checkpoint
