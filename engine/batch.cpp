#include "engine/batch.h"

#include <algorithm>

namespace engine {

SDL_Color Batch::straight(const Color& c) {
    auto byte = [](double v) { return Uint8(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    if (c.a <= 0) return {0, 0, 0, 0};
    return {byte(c.r / c.a), byte(c.g / c.a), byte(c.b / c.a), byte(c.a)};
}

void Batch::use(SDL_Texture* texture) {
    if (texture != mTexture) flush();
    mTexture = texture;
}

void Batch::addQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                    SDL_Color color) {
    if (color.a == 0) return;
    use(texture);
    int base = int(mVertices.size());
    for (int i = 0; i < 4; ++i)
        mVertices.push_back({corners[i], color, uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3})
        mIndices.push_back(base + i);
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

namespace {
// Whether the corners, in order around the quad, form a rectangle along the axes.
bool alongAxes(const SDL_FPoint (&c)[4]) {
    return (c[0].y == c[1].y && c[1].x == c[2].x && c[2].y == c[3].y && c[3].x == c[0].x) ||
           (c[0].x == c[1].x && c[1].y == c[2].y && c[2].x == c[3].x && c[3].y == c[0].y);
}
} // namespace

void Batch::addFilledQuad(const SDL_FPoint (&c)[4], SDL_Color color) {
    if (color.a == 0) return;
    if (color.a < 255 || !alongAxes(c)) {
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
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetRenderDrawBlendMode(mRenderer, &blend);
    SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(mRenderer, color.r, color.g, color.b, color.a);
    const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
    SDL_RenderFillRect(mRenderer, &rect);
    SDL_SetRenderDrawBlendMode(mRenderer, blend);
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
