#pragma once
// A Circle: a prop drawing a filled or outlined circle about its origin in one colour.
#include "common/objects/prop.h"

namespace nimbo {

class Circle : public Prop {
  public:
    Circle();

    // Fill (default) or outline.
    void setFill(bool fill) { mFill = fill; }
    // Outline width in pixels (default 1).
    void setPenWidth(double width) { mPenWidth = width; }
    // The radius (default 64); the drawing deck's rectangle follows it.
    void setRadius(double radius);
    double getRadius() const { return mRadius; }
    engine::Color getDrawColor() const { return mColor; }

    static std::shared_ptr<Circle> create(Context& context);

  private:
    std::shared_ptr<engine::DrawDeck> mDeck;
    double mRadius = 64;
    double mPenWidth = 1;
    engine::Color mColor;
    bool mFill = true;
};

inline const FactoryMethod<Circle> newCircle{"newCircle"};

} // namespace nimbo
