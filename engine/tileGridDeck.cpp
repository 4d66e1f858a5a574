/*
 * Draws the part of a tile grid that falls inside the window. The output rectangle's corners are
 * taken back into the prop's space, and the box around them picks the tile quads to draw.
 */
#include "engine/tileGridDeck.h"

#include "engine/batch.h"

#include <algorithm>

namespace engine {

void TileGridDeck::draw(DrawTarget& target, int) const {
    if (!mGrid || !mTexture) return;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(target.batch.renderer(), &width, &height) != 0) return;
    // The window's corners in the prop's own space bound the cells to draw.
    Affine toModel = target.toWindow.inverse();
    // Starts inside out, so the first corner replaces all four limits.
    Rect seen{1e300, 1e300, -1e300, -1e300};
    // All four corners are needed: under a rotation any of them can be the extreme.
    for (Vec2 corner : {Vec2{0, 0}, Vec2{double(width), 0}, Vec2{0, double(height)},
                        Vec2{double(width), double(height)}}) {
        Vec2 p = toModel.apply(corner);
        seen = {std::min(seen.xMin, p.x), std::min(seen.yMin, p.y), std::max(seen.xMax, p.x),
                std::max(seen.yMax, p.y)};
    }
    for (const TileQuad& q : tileQuads(*mGrid, mLayout, seen.xMin, seen.yMin, seen.xMax, seen.yMax))
        drawQuad(target, mTexture.get(), Quad{{q.x0, q.y0, q.x1, q.y1}, {q.u0, q.v0, q.u1, q.v1}});
}

std::optional<Rect> TileGridDeck::bounds(int) const {
    if (!mGrid) return std::nullopt;
    return Rect{0, 0, mGrid->width() * mGrid->cellWidth(), mGrid->height() * mGrid->cellHeight()};
}

} // namespace engine
