#include "common/objects/circle.h"

#include "common/objects/button.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

namespace {
constexpr int kSegments = 64;
}

Circle::Circle() = default;

void Circle::setRadius(double radius) {
    mRadius = radius;
    if (mDeck) mDeck->setRect({-radius, -radius, radius, radius});
}

std::shared_ptr<Circle> Circle::create(Context& context) {
    auto circle = std::make_shared<Circle>();
    setUpAsNewProp(context, *circle, "circle");
    Circle* c = circle.get();
    c->mDeck = context.newRaw<engine::DrawDeck>("deck");
    c->setRadius(c->mRadius);
    c->mDeck->setCallback([c](engine::Canvas& canvas, int) {
        canvas.setPenWidth(c->mPenWidth);
        canvas.setColor(c->mColor);
        if (c->mFill)
            canvas.fillCircle({0, 0}, c->mRadius, kSegments);
        else
            canvas.strokeCircle({0, 0}, c->mRadius, kSegments);
    });
    circle->setDeck(c->mDeck);
    circle->destroy.override([c](const Op<void()>::Super& super) {
        super();
        if (c->mDeck) c->mDeck->setCallback(nullptr);
        c->mDeck.reset();
    });
    circle->setColor = [c](double red, double green, double blue, double alpha) {
        c->mColor = {float(red), float(green), float(blue), float(alpha)};
    };
    return circle;
}

NIMBO_MODULE("common.objects.circle") {
    contextMgr.registerFactoryMethod(newCircle, Circle::create);
}

} // namespace nimbo
