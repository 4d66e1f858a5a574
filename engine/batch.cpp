#include "engine/batch.h"

#include "engine/texture.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace engine {

Batch::Batch(SDL_Renderer* renderer) : mRenderer(renderer) {
    SDL_RendererInfo info;
    mSoftware = renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE);
}

SDL_Color Batch::straight(const Color& c) {
    auto byte = [](double v) { return Uint8(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    if (c.a <= 0) return {0, 0, 0, 0};
    return {byte(c.r / c.a), byte(c.g / c.a), byte(c.b / c.a), byte(c.a)};
}

void Batch::use(SDL_Texture* texture) {
    if (texture != mTexture) flush();
    mTexture = texture;
}

namespace {
// Whether the corners, in order around the quad, form a rectangle along the axes.
bool alongAxes(const SDL_FPoint (&c)[4]) {
    return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
           (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}

// SDL's software renderer draws a textured triangle that is not half of an
// upright rectangle with integer arithmetic: corners truncated to whole pixels
// and doubled (half-pixel units), A = twice the area in those units, and the
// texel of each pixel from its barycentric weights, where the third corner's
// texel column and row are multiplied by A in an int. Past INT_MAX that product
// wraps and the renderer reads far outside the image: a 960 x 640 picture
// turned over on a 960 x 640 screen already does. The texel it computes is the
// same for every cyclic order of the corners, so turning them is exact.
struct TexelMap {
    int w = 0, h = 0;             // the texture's size
    float scaleX = 1, scaleY = 1; // the renderer's scale
};

// Whether the renderer's product wraps for this triangle in this order.
template <typename C> bool wraps(const C (&t)[3], const TexelMap& m) {
    long long sx[3], sy[3], dx[3], dy[3];
    for (int i = 0; i < 3; ++i) {
        sx[i] = int(t[i].uv.x * float(m.w));
        sy[i] = int(t[i].uv.y * float(m.h));
        dx[i] = 2LL * int(t[i].xy.x * m.scaleX);
        dy[i] = 2LL * int(t[i].xy.y * m.scaleY);
    }
    // The renderer steps the largest texel column and row back by one.
    for (long long* s : {sx, sy}) {
        const long long lo = std::min({s[0], s[1], s[2]}), hi = std::max({s[0], s[1], s[2]});
        if (hi > lo)
            for (int i = 0; i < 3; ++i)
                if (s[i] == hi) --s[i];
    }
    const long long area =
        std::llabs((dx[1] - dx[0]) * (dy[2] - dy[0]) - (dy[1] - dy[0]) * (dx[2] - dx[0]));
    return area > INT_MAX || area * std::max(std::llabs(sx[2]), std::llabs(sy[2])) > INT_MAX;
}

TexelMap texelMap(SDL_Renderer* renderer, SDL_Texture* texture) {
    TexelMap m;
    SDL_QueryTexture(texture, nullptr, nullptr, &m.w, &m.h);
    SDL_RenderGetScale(renderer, &m.scaleX, &m.scaleY);
    return m;
}
} // namespace

void Batch::addSafeTriangle(SDL_Texture* texture, const Corner (&t)[3], SDL_Color color,
                            int depth) {
    const TexelMap m = texelMap(mRenderer, texture);
    for (int first = 0; first < 3; ++first) {
        const Corner turned[3] = {t[first], t[(first + 1) % 3], t[(first + 2) % 3]};
        if (wraps(turned, m)) continue;
        use(texture);
        int base = int(mVertices.size());
        for (const Corner& c : turned)
            mVertices.push_back({c.xy, color, c.uv});
        for (int i : {0, 1, 2})
            mIndices.push_back(base + i);
        return;
    }
    // Still too large: cut at the middle of the longest side. A triangle that
    // cannot be made safe (absurd coordinates) is left out.
    if (depth >= 24) return;
    auto length = [](const Corner& a, const Corner& b) {
        const float x = b.xy.x - a.xy.x, y = b.xy.y - a.xy.y;
        return x * x + y * y;
    };
    int side = 0;
    for (int i = 1; i < 3; ++i)
        if (length(t[i], t[(i + 1) % 3]) > length(t[side], t[(side + 1) % 3])) side = i;
    const Corner& a = t[side];
    const Corner& b = t[(side + 1) % 3];
    const Corner& c = t[(side + 2) % 3];
    const Corner mid{{(a.xy.x + b.xy.x) / 2, (a.xy.y + b.xy.y) / 2},
                     {(a.uv.x + b.uv.x) / 2, (a.uv.y + b.uv.y) / 2}};
    addSafeTriangle(texture, {a, mid, c}, color, depth + 1);
    addSafeTriangle(texture, {mid, b, c}, color, depth + 1);
}

void Batch::addQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                    SDL_Color color) {
    if (color.a == 0) return;
    if (mSoftware && texture && !alongAxes(corners)) {
        const Corner q[4] = {
            {corners[0], uv[0]}, {corners[1], uv[1]}, {corners[2], uv[2]}, {corners[3], uv[3]}};
        const Corner first[3] = {q[0], q[1], q[2]}, second[3] = {q[0], q[2], q[3]};
        const TexelMap m = texelMap(mRenderer, texture);
        if (wraps(first, m) || wraps(second, m)) {
            addSafeTriangle(texture, first, color, 0);
            addSafeTriangle(texture, second, color, 0);
            return;
        }
    }
    use(texture);
    int base = int(mVertices.size());
    for (int i = 0; i < 4; ++i)
        mVertices.push_back({corners[i], color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3})
        mIndices.push_back(base + i);
}

std::optional<SDL_Rect> softwareStretch(SDL_Renderer* renderer, const SDL_FPoint (&p)[4], int w,
                                        int h) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return std::nullopt;
    if (p[0].y != p[1].y || p[1].x != p[2].x || p[2].y != p[3].y || p[3].x != p[0].x ||
        !(p[0].x < p[1].x) || !(p[0].y < p[3].y))
        return std::nullopt;
    // As the renderer rounds a copy's rectangle.
    const SDL_Rect r{int(p[0].x), int(p[0].y), int(p[2].x - p[0].x), int(p[2].y - p[0].y)};
    if (r.w <= 0 || r.h <= 0 || (r.w == w && r.h == h)) return std::nullopt;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const SDL_Rect window{0, 0, outW, outH};
    if (!SDL_HasIntersection(&r, &window)) return std::nullopt;
    // Reaching past the window's edge, it is stretched whole and then cut by
    // the clip; inside the window, the stretch itself is cut by the clip.
    if (r.x < 0 || r.y < 0 || r.x + r.w > outW || r.y + r.h > outH) return r;
    SDL_Rect clip = window;
    if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
    if (r.x < clip.x || r.y < clip.y || r.x + r.w > clip.x + clip.w || r.y + r.h > clip.y + clip.h)
        return std::nullopt;
    return r;
}

void Batch::addQuad(Texture& image, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                    SDL_Color color) {
    if (color.a == 0) return;
    SDL_Texture* texture = image.on(mRenderer);
    if (!texture) return;
    if (mSoftware) {
        // The part of the image the renderer copies for a quad along the axes.
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        SDL_Rect part{int(uv[0].x * float(w)), int(uv[0].y * float(h)), 0, 0};
        part.w = int(uv[2].x * float(w) - float(part.x));
        part.h = int(uv[2].y * float(h) - float(part.y));
        const SDL_Rect whole{0, 0, w, h};
        if (part.w > 0 && part.h > 0 && SDL_IntersectRect(&part, &whole, &part))
            if (auto at = softwareStretch(mRenderer, corners, part.w, part.h))
                if (SDL_Texture* copy = image.stretchedOn(mRenderer, part, at->w, at->h)) {
                    flush();
                    SDL_SetTextureColorMod(copy, color.r, color.g, color.b);
                    SDL_SetTextureAlphaMod(copy, color.a);
                    SDL_RenderCopy(mRenderer, copy, nullptr, &*at);
                    return;
                }
    }
    addQuad(texture, corners, uv, color);
}

void Batch::addTriangle(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_Color color) {
    if (color.a == 0) return;
    use(nullptr);
    int base = int(mVertices.size());
    for (SDL_FPoint p : {p0, p1, p2})
        mVertices.push_back({p, color, {0, 0}});
    for (int i : {0, 1, 2})
        mIndices.push_back(base + i);
}

void Batch::addFilledQuad(const SDL_FPoint (&c)[4], SDL_Color color) {
    if (color.a == 0) return;
    if (!alongAxes(c) || (color.a < 255 && !mSoftware)) {
        addTriangle(c[0], c[1], c[2], color);
        addTriangle(c[0], c[2], c[3], color);
        return;
    }
    // The software renderer places triangle corners on whole pixels by
    // truncation and fills the pixels whose centres lie inside: from the
    // smaller truncated coordinate up to, not including, the larger one.
    auto pixel = [](float v) { return int(v); };
    const int x0 = pixel(std::min(c[0].x, c[2].x)), x1 = pixel(std::max(c[0].x, c[2].x));
    const int y0 = pixel(std::min(c[0].y, c[2].y)), y1 = pixel(std::max(c[0].y, c[2].y));
    if (x1 <= x0 || y1 <= y0) return;
    flush();
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    if (color.a < 255) {
        blendFill(rect, color);
        return;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(mRenderer, &blend);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRect(mRenderer, &rect);
    SDL_SetRenderDrawBlendMode(mRenderer, blend);
}

void Batch::blendFill(SDL_Rect rect, SDL_Color color) {
    // The software renderer blends a triangle by filling it into a scratch
    // picture and copying that over the screen with its alpha; a copy of a
    // picture of the colour blends each pixel the same way. Only the part on
    // the screen and inside the clip is copied.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    SDL_Rect visible{0, 0, outW, outH};
    if (SDL_RenderIsClipEnabled(mRenderer)) SDL_RenderGetClipRect(mRenderer, &visible);
    if (!SDL_IntersectRect(&rect, &visible, &rect)) return;
    const Uint32 argb =
        Uint32(color.a) << 24 | Uint32(color.r) << 16 | Uint32(color.g) << 8 | Uint32(color.b);
    SDL_Texture* picture =
        mFill && mFillArgb == argb && mFill->width() == rect.w && mFill->height() == rect.h
            ? mFill->on(mRenderer)
            : nullptr;
    if (!picture) {
        mFill.reset();
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, rect.w, rect.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface) return;
        SDL_FillRect(surface, nullptr, argb);
        mFill = Texture::fromSurface(surface, "blended fill");
        mFillArgb = argb;
        picture = mFill->on(mRenderer);
        if (!picture) return;
    }
    SDL_RenderCopy(mRenderer, picture, nullptr, &rect);
}

void Batch::flush() {
    if (!mVertices.empty())
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data(), int(mVertices.size()),
                           mIndices.data(), int(mIndices.size()));
    mVertices.clear();
    mIndices.clear();
    mTexture = nullptr;
}

} // namespace engine
