/*
 * Keeps tile numbers and flip flags in two parallel arrays, row by row, and turns the cells in a
 * given rectangle into textured quads. setSize allocates and clears both arrays, so it has to come
 * before setTile and setFlags, which do nothing outside the grid. tileQuads finds the cell range
 * on each axis, then looks up each cell's tile and flips.
 */
#include "engine/tileGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void TileGrid::setSize(int width, int height, double cellWidth, double cellHeight) {
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mCellWidth = cellWidth;
    mCellHeight = cellHeight;
    mTiles.assign(std::size_t(mWidth) * mHeight, 0);
    mFlags.assign(mTiles.size(), 0);
}

void TileGrid::setTile(int col, int row, int tile) {
    // A negative tile is stored as 0, an empty cell.
    if (inside(col, row)) mTiles[at(col, row)] = std::max(tile, 0);
}

int TileGrid::tile(int col, int row) const {
    return inside(col, row) ? mTiles[at(col, row)] : 0;
}

void TileGrid::setFlags(int col, int row, bool xFlip, bool yFlip) {
    // Both flags are replaced, so passing false clears an earlier flip.
    if (inside(col, row)) mFlags[at(col, row)] = (xFlip ? kXFlip : 0) | (yFlip ? kYFlip : 0);
}

bool TileGrid::xFlip(int col, int row) const {
    return inside(col, row) && (mFlags[at(col, row)] & kXFlip);
}

bool TileGrid::yFlip(int col, int row) const {
    return inside(col, row) && (mFlags[at(col, row)] & kYFlip);
}

void TileGrid::setRepeat(bool x, bool y) {
    mRepeatX = x;
    mRepeatY = y;
}

namespace {

// The cell numbers along one axis that overlap [lo, hi]; all of the grid's
// cells when it does not repeat and the range covers it.
std::pair<long, long> span(double lo, double hi, double cell, int count, bool repeat) {
    // An empty range, so the loops in tileQuads do not run and wrap never divides by a count of 0.
    if (cell <= 0 || count <= 0) return {0, -1};
    // A cell that only touches hi is left out: with cells of 10, the range 5 to 20 gives cells 0
    // and 1.
    long first = long(std::floor(lo / cell)), last = long(std::ceil(hi / cell)) - 1;
    if (!repeat) {
        first = std::max(first, 0L);
        last = std::min(last, long(count) - 1);
    }
    return {first, last};
}

int wrap(long i, int count) {
    // The remainder of a negative number is negative or zero, hence the added count: with 4 cells,
    // -1 becomes 3.
    return int(((i % count) + count) % count);
}

} // namespace

std::vector<TileQuad> tileQuads(const TileGrid& grid, const TileLayout& layout, double xMin,
                                double yMin, double xMax, double yMax) {
    std::vector<TileQuad> quads;
    auto [c0, c1] = span(xMin, xMax, grid.cellWidth(), grid.width(), grid.repeatX());
    auto [r0, r1] = span(yMin, yMax, grid.cellHeight(), grid.height(), grid.repeatY());
    for (long r = r0; r <= r1; ++r) {
        for (long c = c0; c <= c1; ++c) {
            int col = wrap(c, grid.width()), row = wrap(r, grid.height());
            int tile = grid.tile(col, row);
            if (tile < 1 || tile > layout.count()) continue;
            int index = tile - 1;
            // With 4 columns, tile 6 has index 5: column 1, row 1 of the sheet.
            double u0 = layout.offsetX + (index % layout.columns) * layout.cellWidth;
            double v0 = layout.offsetY + (index / layout.columns) * layout.cellHeight;
            // Placed by the unwrapped c and r, so repeats lie side by side instead of on top of
            // each other.
            TileQuad q{c * grid.cellWidth(),
                       r * grid.cellHeight(),
                       (c + 1) * grid.cellWidth(),
                       (r + 1) * grid.cellHeight(),
                       u0,
                       v0,
                       u0 + layout.tileWidth,
                       v0 + layout.tileHeight};
            if (grid.xFlip(col, row)) std::swap(q.u0, q.u1);
            if (grid.yFlip(col, row)) std::swap(q.v0, q.v1);
            quads.push_back(q);
        }
    }
    return quads;
}

} // namespace engine
