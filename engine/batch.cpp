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

void Batch::flush() {
    if (!mVertices.empty())
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data(), int(mVertices.size()),
                           mIndices.data(), int(mIndices.size()));
    mVertices.clear();
    mIndices.clear();
    mTexture = nullptr;
}

} // namespace engine
