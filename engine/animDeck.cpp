#include "engine/animDeck.h"

#include "engine/texture.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
template <typename T> T& entry(std::vector<T>& list, int i, const char* what) {
    if (i < 1 || i > int(list.size()))
        throw std::out_of_range(std::string(what) + " " + std::to_string(i) + " out of range");
    return list[std::size_t(i - 1)];
}
} // namespace

void AnimDeck::setUVRect(int i, double x0, double y0, double x1, double y1, bool turned) {
    entry(mUVs, i, "atlas rectangle") = turned ? Corners{{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}
                                               : Corners{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void AnimDeck::setRect(int i, double x0, double y0, double x1, double y1) {
    entry(mQuads, i, "quad") = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

void AnimDeck::setQuad(int i, const Corners& corners) {
    entry(mQuads, i, "quad") = corners;
}

void AnimDeck::setPrim(int i, int uv, int quad) {
    entry(mPrims, i, "prim") = {uv, quad};
}

void AnimDeck::setSprite(int i, int base, int size) {
    entry(mSprites, i, "sprite") = {base, size};
}

template <typename F> void AnimDeck::eachPrim(int index, F f) const {
    if (index < 1 || index > spriteCount()) return;
    const Sprite& s = mSprites[std::size_t(index - 1)];
    for (int p = s.base; p < s.base + s.size; ++p) {
        if (p < 1 || p > primCount()) continue;
        const Prim& prim = mPrims[std::size_t(p - 1)];
        if (prim.uv < 1 || prim.uv > uvRectCount() || prim.quad < 1 || prim.quad > quadCount())
            continue;
        f(mUVs[std::size_t(prim.uv - 1)], mQuads[std::size_t(prim.quad - 1)]);
    }
}

void AnimDeck::draw(DrawTarget& target, int index) const {
    if (!mTexture) return;
    SDL_Texture* sdl = mTexture->on(target.batch.renderer());
    if (!sdl) return;
    const SDL_Color color = Batch::straight(target.color);
    eachPrim(index, [&](const Corners& uv, const Corners& q) {
        auto px = [&](Vec2 p) {
            Vec2 w = target.toWindow.apply(p);
            return SDL_FPoint{float(w.x), float(w.y)};
        };
        auto tc = [](Vec2 p) { return SDL_FPoint{float(p.x), float(p.y)}; };
        const SDL_FPoint corners[4] = {px(q.topLeft), px(q.topRight), px(q.bottomRight),
                                       px(q.bottomLeft)};
        const SDL_FPoint coords[4] = {tc(uv.topLeft), tc(uv.topRight), tc(uv.bottomRight),
                                      tc(uv.bottomLeft)};
        if (uv.topLeft.y == uv.topRight.y) {
            target.batch.addQuad(sdl, corners, coords, color);
            return;
        }
        // SDL's software renderer draws a rectangle whose texture coordinates
        // are turned as if they were not; a fan around the centre keeps the
        // two triangles from being taken for such a rectangle.
        SDL_FPoint mid{0, 0}, midUV{0, 0};
        for (int k = 0; k < 4; ++k) {
            mid = {mid.x + corners[k].x / 4, mid.y + corners[k].y / 4};
            midUV = {midUV.x + coords[k].x / 4, midUV.y + coords[k].y / 4};
        }
        for (int k = 0; k < 4; ++k) {
            int n = (k + 1) % 4;
            const SDL_FPoint fan[4] = {corners[k], corners[n], mid, mid};
            const SDL_FPoint fanUV[4] = {coords[k], coords[n], midUV, midUV};
            target.batch.addQuad(sdl, fan, fanUV, color);
        }
    });
}

std::optional<Rect> AnimDeck::bounds(int index) const {
    std::optional<Rect> all;
    eachPrim(index, [&](const Corners&, const Corners& q) {
        for (Vec2 p : {q.topLeft, q.topRight, q.bottomRight, q.bottomLeft}) {
            if (!all) all = Rect{p.x, p.y, p.x, p.y};
            all = Rect{std::min(all->xMin, p.x), std::min(all->yMin, p.y), std::max(all->xMax, p.x),
                       std::max(all->yMax, p.y)};
        }
    });
    return all;
}

} // namespace engine
