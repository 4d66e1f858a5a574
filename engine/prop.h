#pragma once
// A drawn object of the scene graph: a transform that shows sprite `index` of
// its deck in a premultiplied colour, ordered in its layer by priority.
#include "engine/deck.h"
#include "engine/histogram.h"
#include "engine/transform.h"

#include <memory>
#include <optional>

namespace engine {

class Layer;

class Prop : public Transform {
  public:
    Prop() = default;
    ~Prop() override;

    // Sets the deck (default none: nothing is drawn); see setIndex.
    void setDeck(std::shared_ptr<Deck> deck) { mDeck = std::move(deck); }
    const std::shared_ptr<Deck>& deck() const { return mDeck; }
    // Sets the sprite shown, from 1 (default 1).
    void setIndex(int index) { mIndex = index; }
    int index() const { return mIndex; }
    // Sets the draw order within the layer; higher is drawn on top and offered
    // touches first (default 0). Equal priorities keep insertion order.
    void setPriority(int priority);
    int priority() const { return mPriority; }
    // Sets the colour multiplier, premultiplied (default opaque white).
    void setColor(const Color& color) { mColor = color; }
    const Color& color() const { return mColor; }

    // Sets model bounds that replace the sprite's own; clearBounds goes back to them.
    void setBounds(const Rect& bounds) { mBounds = bounds; }
    void clearBounds() { mBounds.reset(); }
    // The model bounds: those set, else the bounds of the sprite shown, else none.
    std::optional<Rect> bounds() const;
    // The world rectangle around the model bounds, or none.
    std::optional<Rect> worldBounds() const;
    // Whether a world point, taken into the prop's own space, lies in the model
    // bounds grown by `pad` units on every side. No bounds: never inside.
    bool inside(Vec2 world, double pad = 0) const;

    // The layer the prop is in, or none (set by Layer).
    Layer* layer() const { return mLayer; }

    // The object that shows itself through this prop (the game's prop object),
    // so a partition query can answer with it. Held weakly.
    void setOwner(std::weak_ptr<void> owner) { mOwner = std::move(owner); }
    std::shared_ptr<void> owner() const { return mOwner.lock(); }

    // Draws the prop through a map from world space to window pixels.
    void draw(Batch& batch, const Affine& worldToWindow) const;

    double attr(Attr a) const override;
    void setAttr(Attr a, double value) override;

  private:
    friend class Layer;
    std::shared_ptr<Deck> mDeck;
    int mIndex = 1;
    int mPriority = 0;
    Color mColor;
    std::optional<Rect> mBounds;
    Layer* mLayer = nullptr;
    std::weak_ptr<void> mOwner;
    Counted mCounted{"prop"};
    std::uint64_t mSerial = 0; // insertion order in the layer
    std::size_t mSlot = 0;     // index in the layer's list
};

} // namespace engine
