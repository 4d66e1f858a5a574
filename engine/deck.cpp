/*
 * Turns a prop's numbered sprites into geometry in window pixels and hands it to the target's
 * batch. Textured decks send their quads through drawQuad, which cuts and flips them before
 * mapping the corners. The callback deck lends out a Canvas, whose shapes go through the same
 * transform as untextured fills. Bounds stay in model space and do not need a texture to be set.
 */
#include "engine/deck.h"

#include "engine/batch.h"
#include "engine/texture.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace engine {

namespace {
SDL_FPoint px(const Affine& m, double x, double y) {
    Vec2 p = m.apply({x, y});
    return {float(p.x), float(p.y)};
}
} // namespace

void drawQuad(DrawTarget& target, Texture* texture, const Quad& quad) {
    if (!texture) return;
    Rect r = quad.rect, uv = quad.uv;
    // No wrapping: cut the quad back where its coordinates leave the image.
    if (uv.xMax > 1 && uv.xMax != uv.xMin) {
        // The left edge stays and the width shrinks to the share of the coordinates inside the
        // image: coordinates 0 to 2 on a rect from 0 to 100 leave 100 * 1 / 2, so xMax becomes 50.
        r.xMax = r.xMin + (r.xMax - r.xMin) * (1 - uv.xMin) / (uv.xMax - uv.xMin);
        uv.xMax = 1;
    }
    if (uv.yMax > 1 && uv.yMax != uv.yMin) {
        // Here yMax is the edge that stays, since the smallest v belongs to the top of the quad
        // and the part past the image lies at the bottom.
        r.yMin = r.yMax + (r.yMin - r.yMax) * (1 - uv.yMin) / (uv.yMax - uv.yMin);
        uv.yMax = 1;
    }
    // Mirrored on an axis: the same picture with ascending geometry and the
    // texture coordinates swapped (SDL samples flipped triangles half a texel off).
    if (r.xMin > r.xMax) std::swap(r.xMin, r.xMax), std::swap(uv.xMin, uv.xMax);
    if (r.yMin > r.yMax) std::swap(r.yMin, r.yMax), std::swap(uv.yMin, uv.yMax);
    // Model y grows upward and window y downward, so an unmirrored map has a negative determinant:
    // a = 1, d = -1 gives -1 and no swap, while a = -1, d = -1 gives 1 and swaps.
    const Affine& m = target.toWindow;
    // A transform that mirrors (a negative scale) gets the same treatment: the
    // corners are listed in the usual winding, with their coordinates.
    if (m.a * m.d - m.b * m.c > 0) std::swap(r.xMin, r.xMax), std::swap(uv.xMin, uv.xMax);
    const SDL_FPoint corners[4] = {px(m, r.xMin, r.yMax), px(m, r.xMax, r.yMax),
                                   px(m, r.xMax, r.yMin), px(m, r.xMin, r.yMin)};
    const SDL_FPoint coords[4] = {{float(uv.xMin), float(uv.yMin)},
                                  {float(uv.xMax), float(uv.yMin)},
                                  {float(uv.xMax), float(uv.yMax)},
                                  {float(uv.xMin), float(uv.yMax)}};
    target.batch.addQuad(*texture, corners, coords, Batch::straight(target.color));
}

void QuadDeck::draw(DrawTarget& target, int index) const {
    if (index >= 1) drawQuad(target, mTexture.get(), mQuad);
}

std::optional<Rect> QuadDeck::bounds(int index) const {
    if (index < 1) return std::nullopt;
    return mQuad.rect.normalized();
}

int QuadListDeck::addSprite(std::vector<Quad> quads) {
    mSprites.push_back(std::move(quads));
    return int(mSprites.size());
}

void QuadListDeck::draw(DrawTarget& target, int index) const {
    if (index < 1 || index > spriteCount()) return;
    for (const Quad& q : mSprites[index - 1])
        drawQuad(target, mTexture.get(), q);
}

std::optional<Rect> QuadListDeck::bounds(int index) const {
    // An empty sprite is caught here because front() below needs at least one quad.
    if (index < 1 || index > spriteCount() || mSprites[index - 1].empty()) return std::nullopt;
    Rect all = mSprites[index - 1].front().rect.normalized();
    for (const Quad& q : mSprites[index - 1]) {
        Rect r = q.rect.normalized();
        all = {std::min(all.xMin, r.xMin), std::min(all.yMin, r.yMin), std::max(all.xMax, r.xMax),
               std::max(all.yMax, r.yMax)};
    }
    return all;
}

SDL_Color Canvas::color() const {
    return Batch::straight(mColor * mTarget.color);
}

void Canvas::fillRect(const Rect& r) {
    const Affine& m = mTarget.toWindow;
    const SDL_FPoint corners[4] = {px(m, r.xMin, r.yMin), px(m, r.xMax, r.yMin),
                                   px(m, r.xMax, r.yMax), px(m, r.xMin, r.yMax)};
    mTarget.batch.addFilledQuad(corners, color());
}

void Canvas::strokeRect(const Rect& r) {
    strokePolygon({{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMax, r.yMax}, {r.xMin, r.yMax}});
}

// Draws a fan of triangles around the centre. Rim points are computed in the prop's space and then
// mapped, so an uneven scale gives an ellipse.
void Canvas::fillCircle(Vec2 o, double radius, int segments) {
    segments = std::max(segments, 3);
    const Affine& m = mTarget.toWindow;
    SDL_FPoint centre = px(m, o.x, o.y);
    for (int i = 0; i < segments; ++i) {
        double a0 = 2 * std::numbers::pi * i / segments;
        double a1 = 2 * std::numbers::pi * (i + 1) / segments;
        mTarget.batch.addTriangle(
            centre, px(m, o.x + radius * std::cos(a0), o.y + radius * std::sin(a0)),
            px(m, o.x + radius * std::cos(a1), o.y + radius * std::sin(a1)), color());
    }
}

void Canvas::strokeCircle(Vec2 o, double radius, int segments) {
    segments = std::max(segments, 3);
    std::vector<Vec2> points;
    for (int i = 0; i < segments; ++i) {
        double a = 2 * std::numbers::pi * i / segments;
        points.push_back({o.x + radius * std::cos(a), o.y + radius * std::sin(a)});
    }
    strokePolygon(points);
}

// The remainder joins the last point back to the first. An empty list draws nothing, and a single
// point gives a zero-length line that line() skips.
void Canvas::strokePolygon(const std::vector<Vec2>& points) {
    for (std::size_t i = 0; i < points.size(); ++i)
        line(points[i], points[(i + 1) % points.size()]);
}

// A line as a thin quad in window pixels, pen width across.
void Canvas::line(Vec2 a, Vec2 b) {
    // The ends are mapped before the width is applied, so the prop's scale does not change the
    // pen.
    Vec2 p = mTarget.toWindow.apply(a), q = mTarget.toWindow.apply(b);
    double dx = q.x - p.x, dy = q.y - p.y, len = std::hypot(dx, dy);
    if (len == 0) return;
    // Half the pen to each side along the normal: from (0, 0) to (10, 0) with pen 2, the offset is
    // (0, 1) and the quad covers y from -1 to 1.
    double nx = -dy / len * mPenWidth / 2, ny = dx / len * mPenWidth / 2;
    const SDL_FPoint corners[4] = {{float(p.x + nx), float(p.y + ny)},
                                   {float(q.x + nx), float(q.y + ny)},
                                   {float(q.x - nx), float(q.y - ny)},
                                   {float(p.x - nx), float(p.y - ny)}};
    mTarget.batch.addFilledQuad(corners, color());
}

void DrawDeck::draw(DrawTarget& target, int index) const {
    if (!mCallback) return;
    // Each call gets a new canvas, so a pen colour or width set by the callback does not carry
    // over to the next draw.
    Canvas canvas(target);
    mCallback(canvas, index);
}

std::optional<Rect> DrawDeck::bounds(int) const {
    return mRect.normalized();
}

} // namespace engine
