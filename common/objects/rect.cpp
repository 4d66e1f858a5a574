#include "common/objects/rect.h"

#include "common/objects/button.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

Rect::Rect() = default;

std::shared_ptr<Rect> Rect::create(Context& context) {
    auto rect = std::make_shared<Rect>();
    setUpAsNewProp(context, *rect, "rect");
    Rect* r = rect.get();
    r->mDeck = context.newRaw<engine::DrawDeck>("deck");
    r->mDeck->setRect(r->mCorners);
    r->mDeck->setCallback([r](engine::Canvas& canvas, int) {
        canvas.setColor(r->mColor);
        if (r->mFill)
            canvas.fillRect(r->mCorners.normalized());
        else
            canvas.strokeRect(r->mCorners.normalized());
    });
    rect->setDeck(r->mDeck);
    rect->destroy.override([r](const Op<void()>::Super& super) {
        super();
        if (r->mDeck) r->mDeck->setCallback(nullptr);
        r->mDeck.reset();
    });
    rect->setBounds = [r](double left, double top, double right, double bottom) {
        r->mCorners = {left, top, right, bottom};
        if (r->mDeck) r->mDeck->setRect(r->mCorners.normalized());
    };
    rect->setColor = [r](double red, double green, double blue, double alpha) {
        r->mColor = {float(red), float(green), float(blue), float(alpha)};
    };
    return rect;
}

NIMBO_MODULE("common.objects.rect") {
    contextMgr.registerFactoryMethod(newRect, Rect::create);
}

} // namespace nimbo
