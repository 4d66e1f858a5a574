#pragma once
// A Prop: the display object that every picture, text box, button and widget
// is built on. It shows one sprite of its deck in its layer; visibility is
// membership of that layer, and hit tests are made in the prop's own space
// against the bounds of the sprite shown.
#include "common/objects/transform.h"
#include "engine/prop.h"
#include "engine/texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace nimbo {

class Layer;

class Prop : public Transform {
  public:
    // A prop on a new engine prop, or on a given one (a text box's).
    Prop();
    explicit Prop(std::shared_ptr<engine::Prop> engineProp);

    engine::Prop& engineProp() const { return *mProp; }
    const std::shared_ptr<engine::Prop>& enginePropPtr() const { return mProp; }

    // ---- the prop decoration ----
    // The model bounds xMin, yMin, xMax, yMax: those set, else the sprite
    // shown; all 0 when there are none.
    engine::Rect getBounds() const;
    std::shared_ptr<engine::Deck> getDeck() const { return mDeck; }
    std::optional<double> getHitPadding() const { return mHitPadding; }
    // The layer last set, also while hidden.
    std::shared_ptr<Layer> getLayer() const { return mLayer; }
    // Width and height: the absolute differences of the bounds.
    engine::Vec2 getSize() const;
    // Whether the world point, taken into the prop's own space, lies in the
    // model bounds grown by `pad` units on every side (none: no growing).
    bool inside(double x, double y, std::optional<double> pad = std::nullopt) const;
    bool isVisible() const { return mVisible; }
    // setColor(a, a, a, a) through the current setColor.
    void setAlpha(double a) { setColor(a, a, a, a); }
    // Sets the model bounds, replacing the sprite's own.
    Op<void(double xMin, double yMin, double xMax, double yMax)> setBounds{this};
    // Remembers and shows the deck.
    Op<void(std::shared_ptr<engine::Deck> deck)> setDeck{this};
    // Remembers the hit padding (none: no widening).
    void setHitPadding(std::optional<double> units) { mHitPadding = units; }
    // Moves the prop to a layer, or out of its layer with none; the same layer does nothing.
    Op<void(std::shared_ptr<Layer> layer)> setLayer{this};
    // Sets the visible flag: a visible prop is in its layer, a hidden one is not.
    Op<void(bool visible)> setVisible{this};

    // ---- engine operations ----
    // The sprite shown, from 1 (default 1).
    void setIndex(int index) { mProp->setIndex(index); }
    int getIndex() const { return mProp->index(); }
    // Draw and touch order within the layer, higher on top (default 0).
    Op<void(int priority)> setPriority{this};
    int getPriority() const { return mProp->priority(); }
    // The colour multiplier, premultiplied, each 0 to 1 (default 1, 1, 1, 1).
    Op<void(double r, double g, double b, double a)> setColor{this};
    engine::Color getColor() const { return mProp->color(); }
    // An eased colour change, recorded by the context like the moves.
    ActionPtr seekColor(double r, double g, double b, double a, double length,
                        Ease mode = engine::kDefaultEase);

    // ---- newProp's operations ----
    // Shows the image file on a single quad cut from its top-left corner,
    // width x height units at one unit a pixel (default: the whole image).
    // Raises `file not found "FILE"` for a missing file.
    void loadTexture(const std::string& file, std::optional<double> width = std::nullopt,
                     std::optional<double> height = std::nullopt);
    // setBounds(-width/2, -height/2, width/2, height/2).
    Op<void(double width, double height)> setSize{this};
    // Animation operations (their module assigns them; see addPropExtension).
    Op<void()> stopAnim{this};

    // Animation state, kept by the animation operations.
    std::shared_ptr<BaseObject> mAnim;               // the current anim (last played)
    std::shared_ptr<engine::AnimPlayer> mAnimPlayer; // made on the first play, then reused
    bool mPushAnim = false;                          // a pushed play is pending
    std::shared_ptr<engine::Deck> mSavedDeck;        // deck to restore after a push
    int mSavedIndex = 1;                             // index to restore after a push

    // What newProp makes: a decorated prop.
    static std::shared_ptr<Prop> create(Context& context);

  private:
    friend void decorateProp(Context& context, Prop& object);
    void leaveLayer();
    void showInLayer(bool shown);

    std::shared_ptr<engine::Prop> mProp;
    std::shared_ptr<engine::Deck> mDeck;
    std::shared_ptr<Layer> mLayer;
    std::optional<double> mHitPadding;
    bool mVisible = true;
};

// Makes any engine-drawn kind a prop: the GroupChild, Transform and DragObject
// decorations, then the prop operations (a text box applies it too).
void decorateProp(Context& context, Prop& object);

// Functions run by newProp on every new prop after its own operations (the
// animation module assigns playAnim, pushAnim and stopAnim this way).
void addPropExtension(std::function<void(Context&, Prop&)> extension);

// How loadTexture gets a texture: by default cached in the context under the
// file name. The texture module may replace it.
using TextureLoader = std::function<std::shared_ptr<engine::Texture>(Context&, const std::string&)>;
TextureLoader& propTextureLoader();

inline const FactoryMethod<Prop> newProp{"newProp"};

} // namespace nimbo
