#include "engine/animDeck.h"

#include "engine/batch.h"
#include "engine/texture.h"

#include <SDL.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace engine {

namespace {
template <typename T> T& entry(std::vector<T>& list, int i, const char* what) {
    if (i < 1 || i > int(list.size()))
        throw std::out_of_range(std::string(what) + " " + std::to_string(i) + " out of range");
    return list[std::size_t(i - 1)];
}
// Upright copies already made, so decks built again from the same record on
// the same atlas (an animation loaded range by range) share one.
struct UprightCopy {
    std::weak_ptr<Texture> atlas, upright;
    std::vector<double> turned; // index and corners of every turned rectangle
    std::vector<AnimDeck::Corners> uvs;
};
std::vector<UprightCopy>& uprightCopies() {
    static std::vector<UprightCopy> copies;
    return copies;
}
// A turned rectangle's pixels with one more all round (so filtering at its
// edges blends the same neighbours), and where its upright copy goes.
struct Piece {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // atlas pixels, x1 and y1 excluded
    int left = 0, top = 0;              // in the upright texture
    bool used = false;                  // the rectangle is turned
};
// Places the used pieces upright in rows of at most rowLimit pixels (a wider
// piece alone in its row). Returns the texture's sides, rounded up to powers
// of two: SDL's software renderer finds a quad's source pixels by truncating
// coordinate times side in float, which gives back the pixel only for such
// sides (1 / 642 * 642 comes out just below 1, and the piece is drawn from
// one pixel up and left).
std::pair<int, int> placeInRows(std::vector<Piece>& pieces, int rowLimit) {
    int x = 0, y = 0, rowHeight = 0, width = 0;
    for (Piece& p : pieces) {
        if (!p.used) continue;
        const int w = p.y1 - p.y0, h = p.x1 - p.x0; // upright
        if (x > 0 && x + w > rowLimit) x = 0, y += rowHeight, rowHeight = 0;
        p.left = x, p.top = y;
        x += w, rowHeight = std::max(rowHeight, h), width = std::max(width, x);
    }
    return {int(std::bit_ceil(unsigned(width))), int(std::bit_ceil(unsigned(y + rowHeight)))};
}
// A quad along the window's axes, mirrored on one of them, listed again from
// its top-left window corner, each corner keeping its texture coordinates: the
// same picture, which SDL's software renderer copies pixel for pixel (mirrored
// corners it draws as two triangles that sample half a pixel off).
void fromTopLeft(SDL_FPoint (&corners)[4], SDL_FPoint (&coords)[4]) {
    const SDL_FPoint* c = corners;
    if (c[0].y != c[1].y || c[1].x != c[2].x || c[2].y != c[3].y || c[3].x != c[0].x) return;
    auto swapPairs = [&](int a, int b, int d, int e) {
        std::swap(corners[a], corners[b]), std::swap(coords[a], coords[b]);
        std::swap(corners[d], corners[e]), std::swap(coords[d], coords[e]);
    };
    if (c[0].x > c[1].x) swapPairs(0, 1, 2, 3);
    if (c[0].y > c[3].y) swapPairs(0, 3, 1, 2);
}
} // namespace

void AnimDeck::setTexture(std::shared_ptr<Texture> texture) {
    mTexture = std::move(texture);
    makeUpright();
}

void AnimDeck::reserveUVRects(int count) {
    mUVs.assign(std::size_t(count), {});
    mTurned.assign(std::size_t(count), false);
    mUprightStale = true;
}

void AnimDeck::setUVRect(int i, double x0, double y0, double x1, double y1, bool turned) {
    entry(mUVs, i, "atlas rectangle") = turned ? Corners{{x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}
                                               : Corners{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    mTurned[std::size_t(i - 1)] = turned;
    mUprightStale = true;
}

void AnimDeck::makeUpright() const {
    mUprightStale = false;
    mUpright.reset();
    mUprightUVs.assign(mUVs.size(), {});
    if (std::find(mTurned.begin(), mTurned.end(), true) == mTurned.end()) return;
    std::vector<double> key;
    for (std::size_t i = 0; i < mUVs.size(); ++i) {
        if (!mTurned[i]) continue;
        const Corners& c = mUVs[i];
        key.insert(key.end(),
                   {double(i), c.topLeft.x, c.topLeft.y, c.bottomRight.x, c.bottomRight.y});
    }
    std::vector<UprightCopy>& copies = uprightCopies();
    std::erase_if(copies, [](const UprightCopy& c) { return c.upright.expired(); });
    for (const UprightCopy& c : copies) {
        if (c.atlas.lock() != mTexture || c.turned != key) continue;
        mUpright = c.upright.lock();
        mUprightUVs = c.uvs;
        return;
    }
    // Only a new copy needs the atlas's pixels: once uploaded, they are read
    // from the file again.
    const std::shared_ptr<const SDL_Surface> atlasPixels = mTexture ? mTexture->pixels() : nullptr;
    const SDL_Surface* atlas = atlasPixels.get();
    if (!atlas) return;
    const int W = atlas->w, H = atlas->h;
    std::vector<Piece> pieces(mUVs.size());
    int widest = 1;
    for (std::size_t i = 0; i < mUVs.size(); ++i) {
        if (!mTurned[i]) continue;
        const Corners& c = mUVs[i];
        Piece& p = pieces[i];
        p.x0 = int(std::floor(std::min(c.topLeft.x, c.bottomLeft.x) * W)) - 1;
        p.x1 = int(std::ceil(std::max(c.topLeft.x, c.bottomLeft.x) * W)) + 1;
        p.y0 = int(std::floor(std::min(c.topLeft.y, c.topRight.y) * H)) - 1;
        p.y1 = int(std::ceil(std::max(c.topLeft.y, c.topRight.y) * H)) + 1;
        p.used = true;
        widest = std::max(widest, p.y1 - p.y0);
    }
    // The row length that gives the smallest texture, from the widest piece
    // up to twice the atlas's longer side.
    int rowLimit = int(std::bit_ceil(unsigned(widest)));
    std::int64_t smallest = -1;
    for (int limit = rowLimit;; limit *= 2) {
        const auto [w, h] = placeInRows(pieces, limit);
        const std::int64_t area = std::int64_t(w) * h;
        if (smallest < 0 || area < smallest) smallest = area, rowLimit = limit;
        if (limit >= 2 * std::max(W, H)) break;
    }
    const std::pair<int, int> sides = placeInRows(pieces, rowLimit);
    const int width = sides.first, height = sides.second;
    SDL_Surface* upright =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!upright) return; // turned pieces then draw nothing
    Uint32* out = static_cast<Uint32*>(upright->pixels);
    const int outPitch = upright->pitch / 4;
    std::vector<const Uint32*> rows; // a piece's atlas rows, clamped to the atlas
    for (std::size_t i = 0; i < mUVs.size(); ++i) {
        if (!mTurned[i]) continue;
        const Piece& p = pieces[i];
        rows.resize(std::size_t(p.y1 - p.y0));
        for (int c = 0; c < p.y1 - p.y0; ++c)
            rows[std::size_t(c)] =
                reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(atlas->pixels) +
                                                std::clamp(p.y0 + c, 0, H - 1) * atlas->pitch);
        // The image's row r runs down atlas column x1 - 1 - r (clamped too).
        for (int r = 0; r < p.x1 - p.x0; ++r) {
            const int column = std::clamp(p.x1 - 1 - r, 0, W - 1);
            Uint32* line = out + (p.top + r) * outPitch + p.left;
            for (int c = 0; c < p.y1 - p.y0; ++c)
                line[c] = rows[std::size_t(c)][column];
        }
        auto at = [&](Vec2 uv) {
            return Vec2{(p.left + uv.y * H - p.y0) / width, (p.top + p.x1 - uv.x * W) / height};
        };
        const Corners& c = mUVs[i];
        mUprightUVs[i] = {at(c.topLeft), at(c.topRight), at(c.bottomRight), at(c.bottomLeft)};
    }
    try {
        mUpright = Texture::fromSurface(upright, mTexture->name() + " (turned pieces upright)");
    } catch (const std::exception&) {
        return; // out of memory: turned pieces then draw nothing
    }
    copies.push_back({mTexture, mUpright, std::move(key), mUprightUVs});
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
        f(prim.uv, mQuads[std::size_t(prim.quad - 1)]);
    }
}

void AnimDeck::draw(DrawTarget& target, int index) const {
    if (!mTexture) return;
    SDL_Renderer* renderer = target.batch.renderer();
    if (mUpright && !mUpright->canDrawOn(renderer)) {
        // Its pixels went with another renderer: made again from the atlas.
        std::erase_if(uprightCopies(),
                      [this](const UprightCopy& c) { return c.upright.lock() == mUpright; });
        mUprightStale = true;
    }
    if (mUprightStale) makeUpright();
    SDL_Texture* sdl = mTexture->on(renderer);
    if (!sdl) return;
    SDL_Texture* upright = mUpright ? mUpright->on(target.batch.renderer()) : nullptr;
    const SDL_Color color = Batch::straight(target.color);
    eachPrim(index, [&](int uvIndex, const Corners& q) {
        const bool turned = mTurned[std::size_t(uvIndex - 1)];
        if (turned && !upright) return;
        const Corners& uv = (turned ? mUprightUVs : mUVs)[std::size_t(uvIndex - 1)];
        auto px = [&](Vec2 p) {
            Vec2 w = target.toWindow.apply(p);
            return SDL_FPoint{float(w.x), float(w.y)};
        };
        auto tc = [](Vec2 p) { return SDL_FPoint{float(p.x), float(p.y)}; };
        SDL_FPoint corners[4] = {px(q.topLeft), px(q.topRight), px(q.bottomRight),
                                 px(q.bottomLeft)};
        SDL_FPoint coords[4] = {tc(uv.topLeft), tc(uv.topRight), tc(uv.bottomRight),
                                tc(uv.bottomLeft)};
        fromTopLeft(corners, coords);
        target.batch.addQuad(turned ? *mUpright : *mTexture, corners, coords, color);
    });
}

std::optional<Rect> AnimDeck::bounds(int index) const {
    std::optional<Rect> all;
    eachPrim(index, [&](int, const Corners& q) {
        for (Vec2 p : {q.topLeft, q.topRight, q.bottomRight, q.bottomLeft}) {
            if (!all) all = Rect{p.x, p.y, p.x, p.y};
            all = Rect{std::min(all->xMin, p.x), std::min(all->yMin, p.y), std::max(all->xMax, p.x),
                       std::max(all->yMax, p.y)};
        }
    });
    return all;
}

} // namespace engine
