/*
 * Draws a rectangle through a deck callback that reads the corners, colour and fill flag at draw
 * time, so a changed colour or fill needs no new deck. attachDrawingDeck ties such a deck to a
 * prop and redirects setColor; create then replaces setBounds so that the deck's rectangle follows
 * the corners.
 */
#include "common/objects/rect.h"

#include "common/objects/button.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

Rect::Rect() = default;

std::shared_ptr<engine::DrawDeck> attachDrawingDeck(Context& context, Prop& prop,
                                                    engine::Color& drawColor,
                                                    engine::DrawDeck::Callback draw) {
    auto deck = context.newRaw<engine::DrawDeck>("deck");
    deck->setCallback(std::move(draw));
    prop.setDeck(deck);
    prop.destroy.override([deck](const Op<void()>::Super& super) {
        super();
        deck->setCallback(nullptr); // the callback holds the prop
    });
    // setColor keeps this pointer, so drawColor must stay valid for as long as setColor can be
    // called.
    engine::Color* color = &drawColor;
    prop.setColor = [color](double red, double green, double blue, double alpha) {
        *color = {float(red), float(green), float(blue), float(alpha)};
    };
    return deck;
}

std::shared_ptr<Rect> Rect::create(Context& context) {
    auto rect = std::make_shared<Rect>();
    setUpAsNewProp(context, *rect, "rect");
    Rect* r = rect.get();
    // r is a raw pointer because an owning one would form a cycle: prop, deck, callback, prop.
    r->mDeck = attachDrawingDeck(context, *rect, r->mColor, [r](engine::Canvas& canvas, int) {
        canvas.setColor(r->mColor);
        if (r->mFill)
            canvas.fillRect(r->mCorners.normalized());
        else
            canvas.strokeRect(r->mCorners.normalized());
    });
    r->mDeck->setRect(r->mCorners);
    rect->setBounds = [r](double left, double top, double right, double bottom) {
        r->mCorners = {left, top, right, bottom};
        r->mDeck->setRect(r->mCorners.normalized());
    };
    return rect;
}

NIMBO_MODULE("common.objects.rect") {
    contextMgr.registerFactoryMethod(newRect, Rect::create);
}

} // namespace nimbo
