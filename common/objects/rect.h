#pragma once
// A Rect: a prop drawing a filled or outlined rectangle in one colour. Its
// bounds, used by its touch test, are the rectangle's.
#include "common/objects/prop.h"

namespace nimbo {

class Rect : public Prop {
  public:
    Rect();

    // setColor sets the drawing colour (default white) and leaves the prop's
    // own colour alone, so setAlpha(a) makes the drawing colour (a, a, a, a).
    // Fill (default) or outline.
    void setFill(bool fill) { mFill = fill; }
    bool getFill() const { return mFill; }
    engine::Color getDrawColor() const { return mColor; }
    // The corners, as last given to setBounds (default -64, -64, 64, 64).
    engine::Rect getCorners() const { return mCorners; }

    static std::shared_ptr<Rect> create(Context& context);

  private:
    std::shared_ptr<engine::DrawDeck> mDeck;
    engine::Rect mCorners{-64, -64, 64, 64};
    engine::Color mColor;
    bool mFill = true;
};

inline const FactoryMethod<Rect> newRect{"newRect"};

// Gives a prop a drawing deck (a raw object of the context) that calls `draw`
// each frame it is drawn, makes the prop's setColor set `drawColor` instead
// of the prop's own colour, and lets destroy drop the callback.
std::shared_ptr<engine::DrawDeck> attachDrawingDeck(Context& context, Prop& prop,
                                                    engine::Color& drawColor,
                                                    engine::DrawDeck::Callback draw);

} // namespace nimbo
