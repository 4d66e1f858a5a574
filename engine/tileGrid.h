#pragma once
// Tile maps: a grid of cells, each showing one tile of a tile sheet (or none),
// possibly mirrored. Row 0 is the bottom row, at model y 0 to one cell's
// height, and rows grow upward (y up); column 0 is the left one, at x 0.
#include <cstdint>
#include <vector>

namespace engine {

class TileGrid {
  public:
    // Sets the size in cells and the size of a cell in model units; every cell
    // becomes empty and unflipped.
    void setSize(int width, int height, double cellWidth, double cellHeight);
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    double cellWidth() const { return mCellWidth; }
    double cellHeight() const { return mCellHeight; }

    // The tile shown in a cell, from 1; 0 shows nothing. Cells outside the grid
    // are ignored (set) or empty (read).
    void setTile(int col, int row, int tile);
    int tile(int col, int row) const;
    // Mirrors a cell's tile left to right (x) or top to bottom (y).
    void setFlags(int col, int row, bool xFlip, bool yFlip);
    bool xFlip(int col, int row) const;
    bool yFlip(int col, int row) const;

    // Wrapping: a repeating grid covers the whole plane along that axis.
    void setRepeat(bool x, bool y);
    bool repeatX() const { return mRepeatX; }
    bool repeatY() const { return mRepeatY; }

  private:
    static constexpr std::uint8_t kXFlip = 1, kYFlip = 2;
    bool inside(int col, int row) const {
        return col >= 0 && row >= 0 && col < mWidth && row < mHeight;
    }
    std::size_t at(int col, int row) const { return std::size_t(row) * mWidth + col; }
    int mWidth = 0, mHeight = 0;
    double mCellWidth = 0, mCellHeight = 0;
    std::vector<int> mTiles;
    std::vector<std::uint8_t> mFlags;
    bool mRepeatX = false, mRepeatY = false;
};

// Where the tiles lie in a texture, in texture units (0 to 1, v down the
// image): tile 1 at the top left, then along the row, row by row.
struct TileLayout {
    int columns = 1, rows = 1;
    double cellWidth = 1, cellHeight = 1; // from one tile's origin to the next
    double offsetX = 0, offsetY = 0;      // of tile 1's origin
    double tileWidth = 1, tileHeight = 1; // the part of a cell shown

    int count() const { return columns * rows; }
};

// One cell to draw: its rectangle in model units (x0 < x1, y0 < y1) and the
// texture coordinates at its top-left (u0, v0) and bottom-right (u1, v1);
// a mirrored tile has them swapped.
struct TileQuad {
    double x0, y0, x1, y1;
    double u0, v0, u1, v1;
};

// The cells of the grid that overlap the model rectangle (xMin, yMin)-(xMax,
// yMax), wrapped where the grid repeats, skipping empty cells and tiles
// outside the layout.
std::vector<TileQuad> tileQuads(const TileGrid& grid, const TileLayout& layout, double xMin,
                                double yMin, double xMax, double yMax);

} // namespace engine
