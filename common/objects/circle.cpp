/*
 * Draws a circle through a deck callback that reads the fields at draw time, so a change of fill,
 * pen or radius needs no new deck.
 */
#include "common/objects/circle.h"

#include "common/objects/button.h"
#include "common/objects/contextMgr.h"
#include "common/objects/rect.h"

namespace nimbo {

namespace {
constexpr int kSegments = 64;
}

Circle::Circle() = default;

void Circle::setRadius(double radius) {
    mRadius = radius;
    // Null until create attaches the deck, so create calls setRadius again to give it the
    // rectangle, (-64, -64) to (64, 64) by default.
    if (mDeck) mDeck->setRect({-radius, -radius, radius, radius});
}

std::shared_ptr<Circle> Circle::create(Context& context) {
    auto circle = std::make_shared<Circle>();
    setUpAsNewProp(context, *circle, "circle");
    Circle* c = circle.get();
    c->mDeck = attachDrawingDeck(context, *circle, c->mColor, [c](engine::Canvas& canvas, int) {
        canvas.setPenWidth(c->mPenWidth);
        canvas.setColor(c->mColor);
        if (c->mFill)
            canvas.fillCircle({0, 0}, c->mRadius, kSegments);
        else
            canvas.strokeCircle({0, 0}, c->mRadius, kSegments);
    });
    c->setRadius(c->mRadius);
    return circle;
}

NIMBO_MODULE("common.objects.circle") {
    contextMgr.registerFactoryMethod(newCircle, Circle::create);
}

} // namespace nimbo
