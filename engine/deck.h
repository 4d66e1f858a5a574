#pragma once
// Decks: what a prop draws. A deck holds one or more sprites numbered from 1;
// the prop's index picks the one shown. Kinds: a single textured quad, a list
// of textured quads (a sprite sheet), and a drawing callback.
#include "engine/geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct SDL_Color;

namespace engine {

class Batch;
class Texture;

// Where a deck draws one sprite: the batch, the map from the prop's own space
// to window pixels, and the prop's premultiplied colour.
struct DrawTarget {
    Batch& batch;
    Affine toWindow;
    Color color;
};

class Deck {
  public:
    virtual ~Deck() = default;
    // Draws sprite `index` (from 1); an index outside the deck draws nothing.
    virtual void draw(DrawTarget& target, int index) const = 0;
    // The model bounds of sprite `index`, or none for an index outside the deck.
    virtual std::optional<Rect> bounds(int index) const = 0;
};

// One quad of a texture: geometry in model units from (x0, y0) to (x1, y1)
// (x0 > x1 mirrors it), texture coordinates from (u0, v0) at the quad's
// top-left (x0, y1) to (u1, v1) at its bottom-right (x1, y0); v grows down the image.
struct Quad {
    Rect rect{-0.5, -0.5, 0.5, 0.5};
    Rect uv{0, 0, 1, 1};
};

// Draws one quad of a texture through a batch. Texture coordinates beyond the
// image (above 1) are not wrapped: the quad is cut back to the image's edge.
void drawQuad(DrawTarget& target, Texture* texture, const Quad& quad);

// A single textured quad: every index from 1 up shows it (a plain image).
class QuadDeck : public Deck {
  public:
    QuadDeck() = default;
    QuadDeck(std::shared_ptr<Texture> texture, Quad quad)
        : mTexture(std::move(texture)), mQuad(quad) {}
    void setTexture(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    // Sets the geometry (default (-0.5, -0.5) to (0.5, 0.5)).
    void setRect(const Rect& rect) { mQuad.rect = rect; }
    // Sets the texture coordinates (default the whole image).
    void setUVRect(const Rect& uv) { mQuad.uv = uv; }
    const Quad& quad() const { return mQuad; }

    void draw(DrawTarget& target, int index) const override;
    std::optional<Rect> bounds(int index) const override;

  private:
    std::shared_ptr<Texture> mTexture;
    Quad mQuad;
};

// A sprite sheet: sprite i is a list of quads of one texture.
class QuadListDeck : public Deck {
  public:
    void setTexture(std::shared_ptr<Texture> texture) { mTexture = std::move(texture); }
    const std::shared_ptr<Texture>& texture() const { return mTexture; }
    // Appends a sprite made of the quads; returns its index (from 1).
    int addSprite(std::vector<Quad> quads);
    int spriteCount() const { return int(mSprites.size()); }
    const std::vector<Quad>& sprite(int index) const { return mSprites.at(index - 1); }

    void draw(DrawTarget& target, int index) const override;
    // The rectangle around all quads of the sprite.
    std::optional<Rect> bounds(int index) const override;

  private:
    std::shared_ptr<Texture> mTexture;
    std::vector<std::vector<Quad>> mSprites;
};

// The pen of a drawing callback: shapes in the prop's own space, in the pen's
// colour (premultiplied) times the prop's colour.
class Canvas {
  public:
    explicit Canvas(DrawTarget& target) : mTarget(target) {}
    // Sets the pen colour (default white).
    void setColor(const Color& color) { mColor = color; }
    // Sets the width of outlines in window pixels (default 1).
    void setPenWidth(double pixels) { mPenWidth = pixels; }
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void fillCircle(Vec2 centre, double radius, int segments);
    void strokeCircle(Vec2 centre, double radius, int segments);
    // Outlines a closed polygon given in the prop's own space.
    void strokePolygon(const std::vector<Vec2>& points);

  private:
    void line(Vec2 a, Vec2 b);
    SDL_Color color() const;
    DrawTarget& mTarget;
    Color mColor;
    double mPenWidth = 1;
};

// A deck that calls a function to draw; its bounds are the rectangle given.
class DrawDeck : public Deck {
  public:
    using Callback = std::function<void(Canvas& canvas, int index)>;
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    void setRect(const Rect& rect) { mRect = rect; }
    const Rect& rect() const { return mRect; }

    void draw(DrawTarget& target, int index) const override;
    std::optional<Rect> bounds(int index) const override;

  private:
    Callback mCallback;
    Rect mRect;
};

} // namespace engine
