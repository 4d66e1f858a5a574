#pragma once
// Packs rectangles into one atlas, turning a rectangle a quarter turn where
// that fits it better (max-rects, best short side fit).
#include <vector>

namespace artexport {

struct PackedRect {
    int x = 0;
    int y = 0;
    int width = 0;  // in the atlas: the image's height when turned
    int height = 0; // in the atlas: the image's width when turned
    bool turned = false;
};

struct Packing {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> rects; // in the order of the sizes given
};

// Packs images of the given pixel sizes with `gap` transparent pixels between
// neighbours, into the smallest power-of-two atlas (up to 4096 a side) that
// holds them all. Throws std::runtime_error when they do not fit.
Packing pack(const std::vector<std::pair<int, int>>& sizes, int gap);

} // namespace artexport
