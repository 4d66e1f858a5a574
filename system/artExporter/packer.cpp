/*
 * Places rectangles into the smallest atlas that a greedy search can fill. pack lists the allowed
 * atlas sizes from small to large and gives each to tryPack, which starts a fresh MaxRects and
 * inserts the boxes with the longest sides first. MaxRects keeps a list of free rectangles that
 * may overlap one another; each insertion picks a spot from that list and then cuts the used area
 * out of it. A single box that finds no room ends the attempt, and the next atlas size starts from
 * nothing.
 */
#include "system/artExporter/packer.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace artexport {

namespace {

struct Free {
    int x, y, w, h;
};

// Shared edges count as inside, so two equal rectangles contain each other; place relies on this
// to spot duplicates.
bool contains(const Free& outer, const Free& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

class MaxRects {
  public:
    MaxRects(int width, int height) { mFree.push_back({0, 0, width, height}); }

    // Places a w x h box (the gap included), turned when that scores better.
    std::optional<PackedRect> insert(int w, int h) {
        long bestShort = std::numeric_limits<long>::max();
        long bestLong = bestShort;
        std::optional<PackedRect> best;
        for (const Free& f : mFree) {
            for (bool turned : {false, true}) {
                int pw = turned ? h : w;
                int ph = turned ? w : h;
                if (pw > f.w || ph > f.h) continue;
                long shortSide = std::min(f.w - pw, f.h - ph);
                long longSide = std::max(f.w - pw, f.h - ph);
                // The smaller leftover decides and the larger one breaks ties. A 30 x 20 box in a
                // 32 x 40 space leaves 2 and 20 upright but 12 and 10 turned, so upright wins with
                // 2 against 10. On a full tie the earlier candidate stays, which is the unturned
                // one within the same space.
                if (shortSide < bestShort || (shortSide == bestShort && longSide < bestLong)) {
                    bestShort = shortSide;
                    bestLong = longSide;
                    best = PackedRect{f.x, f.y, pw, ph, turned};
                }
            }
        }
        if (best) place({best->x, best->y, best->width, best->height});
        return best;
    }

  private:
    void place(const Free& used) {
        std::vector<Free> next;
        for (const Free& f : mFree) {
            // The comparisons are strict, so a rectangle that merely touches the used area is kept
            // whole.
            bool overlaps = used.x < f.x + f.w && used.x + used.w > f.x && used.y < f.y + f.h &&
                            used.y + used.h > f.y;
            if (!overlaps) {
                next.push_back(f);
                continue;
            }
            // Each strip keeps the full height or width of the old space, so strips overlap. A 12
            // x 12 box in the corner of a 66 x 66 space leaves a 54 x 66 strip on the right and a
            // 66 x 54 strip below.
            if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
            if (used.x + used.w < f.x + f.w)
                next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
            if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
            if (used.y + used.h < f.y + f.h)
                next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
        }
        mFree.clear();
        // Drops rectangles lying within another one. Of several equal ones the first survives
        // through the j < i test; without it they would all remove each other and the space would
        // be lost.
        for (size_t i = 0; i < next.size(); ++i) {
            bool inside = false;
            for (size_t j = 0; j < next.size() && !inside; ++j)
                inside =
                    i != j && contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i);
            if (!inside) mFree.push_back(next[i]);
        }
    }

    std::vector<Free> mFree;
};

std::optional<Packing> tryPack(const std::vector<std::pair<int, int>>& sizes, int gap, int width,
                               int height) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::max(sizes[a].first, sizes[a].second) >
               std::max(sizes[b].first, sizes[b].second);
    });
    // The gap is kept on the right and bottom of every box; the atlas edge
    // counts as free room for the last column and row.
    MaxRects packer(width + gap, height + gap);
    Packing packing{width, height, std::vector<PackedRect>(sizes.size())};
    // Boxes are placed in sorted order, but results are stored under the original index, so rects
    // matches the order of sizes.
    for (size_t i : order) {
        auto placed = packer.insert(sizes[i].first + gap, sizes[i].second + gap);
        if (!placed) return std::nullopt;
        placed->width -= gap;
        placed->height -= gap;
        packing.rects[i] = *placed;
    }
    return packing;
}

} // namespace

Packing pack(const std::vector<std::pair<int, int>>& sizes, int gap) {
    std::vector<std::pair<int, int>> atlases;
    // Both sides are powers of two from 64 to 4096, and neither is more than twice the other.
    for (int w = 64; w <= 4096; w *= 2)
        for (int h = w / 2; h <= w * 2; h *= 2)
            if (h >= 64 && h <= 4096) atlases.push_back({w, h});
    // Smallest area first; among equal areas a square, then a wide one.
    std::stable_sort(atlases.begin(), atlases.end(), [](auto a, auto b) {
        long areaA = long(a.first) * a.second, areaB = long(b.first) * b.second;
        if (areaA != areaB) return areaA < areaB;
        return (a.first == a.second) > (b.first == b.second) ||
               ((a.first == a.second) == (b.first == b.second) && a.first > b.first);
    });
    for (auto [w, h] : atlases)
        if (auto packing = tryPack(sizes, gap, w, h)) return *packing;
    throw std::runtime_error("the images do not fit into a 4096 by 4096 atlas");
}

} // namespace artexport
