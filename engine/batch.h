#pragma once
// Collects triangles for SDL_RenderGeometry and sends them in as few calls as
// the textures allow: consecutive triangles on the same texture go together.
#include "engine/geometry.h"

#include <SDL_render.h>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Texture;

// Where SDL's software renderer would stretch a w x h picture drawn upright
// and unmirrored on these corners (top-left first, then clockwise), when it
// stretches it through a temporary image: onto this rectangle of window
// pixels, wholly inside the clip or reaching past the window's edge. None when
// the picture is drawn any other way (another renderer, turned, mirrored, cut
// by the clip inside the window, off the window, or not stretched at all).
std::optional<SDL_Rect> softwareStretch(SDL_Renderer* renderer, const SDL_FPoint (&corners)[4],
                                        int w, int h);

class Batch {
  public:
    explicit Batch(SDL_Renderer* renderer);
    ~Batch() { flush(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    SDL_Renderer* renderer() const { return mRenderer; }

    // Adds a quad: corners in window pixels in the order top-left, top-right,
    // bottom-right, bottom-left of the image, with their texture coordinates.
    // On the software renderer a turned quad too large for its integer texel
    // mapping is handed over as smaller triangles (see batch.cpp).
    void addQuad(SDL_Texture* texture, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                 SDL_Color color);
    // The same for a quad of an image: uploaded on first use, and drawn from a
    // kept stretched copy where the software renderer would stretch it every
    // frame (see Texture::stretchedOn): the same pixels.
    void addQuad(Texture& image, const SDL_FPoint (&corners)[4], const SDL_FPoint (&uv)[4],
                 SDL_Color color);
    // Adds one triangle without a texture.
    void addTriangle(SDL_FPoint p0, SDL_FPoint p1, SDL_FPoint p2, SDL_Color color);
    // Adds a filled quad without a texture, corners in order around it. A
    // quad whose sides run along the window's axes is drawn at once (what was
    // batched before it is drawn first), covering the pixels its two
    // triangles would: opaque, as one rectangle fill with blending off;
    // translucent on the software renderer, as one copy of a picture filled
    // with its colour, kept for the next frame (the triangles' own blend,
    // without their two screen-sized scratch pictures). Any other quad as two
    // triangles.
    void addFilledQuad(const SDL_FPoint (&corners)[4], SDL_Color color);
    // Draws everything collected so far.
    void flush();

    // The vertex colour of a premultiplied colour for SDL's straight-alpha
    // blending: colour divided by alpha, clamped. Exact for the fades the game
    // uses (all four components scaled together).
    static SDL_Color straight(const Color& premultiplied);

  private:
    struct Corner {
        SDL_FPoint xy, uv;
    };
    void use(SDL_Texture* texture);
    // Adds a textured triangle the software renderer maps without overflow:
    // its corners turned so that the safest comes third, else cut in two.
    void addSafeTriangle(SDL_Texture* texture, const Corner (&t)[3], SDL_Color color, int depth);
    // Blends the colour over the pixels of the rectangle (software renderer).
    void blendFill(SDL_Rect rect, SDL_Color color);
    SDL_Renderer* mRenderer;
    bool mSoftware = false;
    SDL_Texture* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
    // The picture of the last blended fill and its colour (ARGB): a texture
    // like any other, released with the renderer it is on.
    std::shared_ptr<Texture> mFill;
    Uint32 mFillArgb = 0;
};

} // namespace engine
