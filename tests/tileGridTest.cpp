// The engine's tile grid: which cells are drawn where, with which part of the
// tile sheet, mirrored and wrapped.
#include "engine/tileGrid.h"

#include <gtest/gtest.h>

namespace tileGridTest {

TEST(TileGrid, QuadsPlaceCellsBottomUpWithTheirTilesAndFlips) {
    engine::TileGrid grid;
    grid.setSize(3, 2, 16, 16);
    grid.setTile(0, 0, 1);
    grid.setTile(1, 0, 2);
    grid.setFlags(1, 0, true, false);
    grid.setTile(2, 1, 3);
    grid.setFlags(2, 1, false, true);
    grid.setTile(0, 1, 9); // past the sheet: not drawn
    grid.setTile(5, 5, 1); // outside the grid: ignored
    engine::TileLayout layout{2, 2, 0.5, 0.5, 0, 0, 0.5, 0.5};

    auto quads = engine::tileQuads(grid, layout, -100, -100, 100, 100);
    ASSERT_EQ(quads.size(), 3u);
    const engine::TileQuad& a = quads[0];
    EXPECT_EQ(a.x0, 0);
    EXPECT_EQ(a.y0, 0);
    EXPECT_EQ(a.x1, 16);
    EXPECT_EQ(a.u0, 0);
    EXPECT_EQ(a.u1, 0.5);
    const engine::TileQuad& b = quads[1]; // tile 2, mirrored left to right
    EXPECT_EQ(b.x0, 16);
    EXPECT_EQ(b.u0, 1.0);
    EXPECT_EQ(b.u1, 0.5);
    EXPECT_EQ(b.v0, 0);
    const engine::TileQuad& c = quads[2]; // tile 3 on the top row, mirrored top to bottom
    EXPECT_EQ(c.y0, 16);
    EXPECT_EQ(c.y1, 32);
    EXPECT_EQ(c.u0, 0);
    EXPECT_EQ(c.v0, 1.0);
    EXPECT_EQ(c.v1, 0.5);

    // Only cells overlapping the rectangle.
    EXPECT_EQ(engine::tileQuads(grid, layout, 17, 0, 30, 10).size(), 1u);
}

TEST(TileGrid, ARepeatingGridWrapsAcrossThePlane) {
    engine::TileGrid grid;
    grid.setSize(2, 1, 10, 10);
    grid.setTile(0, 0, 1);
    grid.setRepeat(true, false);
    engine::TileLayout layout;
    auto quads = engine::tileQuads(grid, layout, -20, 0, 40, 9);
    ASSERT_EQ(quads.size(), 3u); // columns -2, 0 and 2 show tile 1
    EXPECT_EQ(quads[0].x0, -20);
    EXPECT_EQ(quads[1].x0, 0);
    EXPECT_EQ(quads[2].x0, 20);
}

} // namespace tileGridTest
