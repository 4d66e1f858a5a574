#pragma once
// Collects triangles for SDL_RenderGeometry and sends them in as few calls as
// the textures allow: consecutive triangles on the same texture go together.
#include "engine/geometry.h"

#include <SDL_render.h>
#include <vector>

namespace engine {

class Batch {
  public:
    explicit Batch(SDL_Renderer* renderer) : mRenderer(renderer) {}
    ~Batch() { flush(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    SDL_Renderer* renderer() const { return mRenderer; }

    // Adds a quad: corners in window pixels in the order top-left, top-right,
    // bottom-right, bottom-left of the image, with their texture coordinates.
    void addQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                 SDL_Color color);
    // Adds one triangle without a texture.
    void addTriangle(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_Color color);
    // Adds a filled quad without a texture, corners in order around it. An
    // opaque quad whose sides run along the window's axes is drawn at once as
    // one rectangle fill with blending off (what was batched before it is
    // drawn first), covering the pixels its two triangles would; any other as
    // two triangles.
    void addFilledQuad(const SDL_FPoint (&corners)[4], SDL_Color color);
    // Draws everything collected so far.
    void flush();

    // The vertex colour of a premultiplied colour for SDL's straight-alpha
    // blending: colour divided by alpha, clamped. Exact for the fades the game
    // uses (all four components scaled together).
    static SDL_Color straight(const Color& premultiplied);

  private:
    void use(SDL_Texture* texture);
    SDL_Renderer* mRenderer;
    SDL_Texture* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
};

} // namespace engine
