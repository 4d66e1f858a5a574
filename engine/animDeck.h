#pragma once
// The deck of exported animation data: atlas rectangles, quads, prims (one
// atlas rectangle placed on one quad) and sprites (a run of prims drawn in
// order, later over earlier). Sprites count from 1; any other index draws
// nothing. Everything is in the deck's own space, y up.
#include "engine/deck.h"

#include <memory>
#include <vector>

namespace engine {

class Texture;

class AnimDeck : public Deck {
  public:
    // Where the image's four corners lie: in texture coordinates (u right, v
    // down from the atlas's top-left) for an atlas rectangle, in model units
    // for a quad.
    struct Corners {
        Vec2 topLeft, topRight, bottomRight, bottomLeft;
    };
    struct Prim {
        int uv = 0, quad = 0; // from 1
    };
    struct Sprite {
        int base = 0, size = 0; // prims base .. base + size - 1
    };

    void setTexture(std::shared_ptr<Texture> texture);
    const std::shared_ptr<Texture>& texture() const { return mTexture; }

    // Atlas rectangle i (from 1) holding its image upright, or turned a
    // quarter turn clockwise (the image's top-left then at (x1, y0)).
    void reserveUVRects(int count);
    void setUVRect(int i, double x0, double y0, double x1, double y1, bool turned = false);
    // Quad i placing the image's top-left at (x0, y0), top-right (x1, y0),
    // bottom-right (x1, y1), bottom-left (x0, y1); reversed values mirror it.
    void reserveQuads(int count) { mQuads.assign(std::size_t(count), {}); }
    void setRect(int i, double x0, double y0, double x1, double y1);
    // Quad i with the four corners given outright.
    void setQuad(int i, const Corners& corners);
    void reservePrims(int count) { mPrims.assign(std::size_t(count), {}); }
    void setPrim(int i, int uv, int quad);
    void reserveSprites(int count) { mSprites.assign(std::size_t(count), {}); }
    void setSprite(int i, int base, int size);

    int uvRectCount() const { return int(mUVs.size()); }
    int quadCount() const { return int(mQuads.size()); }
    int primCount() const { return int(mPrims.size()); }
    int spriteCount() const { return int(mSprites.size()); }
    const Corners& uvRect(int i) const { return mUVs.at(std::size_t(i - 1)); }
    const Corners& quad(int i) const { return mQuads.at(std::size_t(i - 1)); }

    void draw(DrawTarget& target, int index) const override;
    // The rectangle around every quad of the sprite.
    std::optional<Rect> bounds(int index) const override;

  private:
    // The prims of a sprite that refer to existing entries.
    template <typename F> void eachPrim(int index, F f) const;
    // Copies every turned atlas rectangle upright into a texture of its own
    // (SDL's software renderer draws a rectangle whose texture coordinates are
    // turned as if they were not, and anything else far more slowly).
    void makeUpright() const;

    std::shared_ptr<Texture> mTexture;
    std::vector<Corners> mUVs;
    std::vector<bool> mTurned;
    // The turned rectangles' upright copies, made on first draw after a change.
    mutable std::shared_ptr<Texture> mUpright;
    mutable std::vector<Corners> mUprightUVs;
    mutable bool mUprightStale = true;
    std::vector<Corners> mQuads;
    std::vector<Prim> mPrims;
    std::vector<Sprite> mSprites;
};

} // namespace engine
