/*
 * Supplies the options screen's sprite sheet through a registered factory and wires ready-made
 * press behaviour onto a button that the caller owns. The wiring is a set of handlers that hold
 * the button's plain address and switch its colour between grey and white. On release the colour
 * comes back first, and then whatever `released` holds at that moment runs.
 */
#include "objects/menuDeck.h"

#include "common/objects/contextMgr.h"
#include "objects/sounds.h"

namespace nimbo {

MenuDeck::MenuDeck(Context& context)
    : mDeck(loadSpriteDeck(context, "resources/menus/menuOptions.fla")) {
    getClassName.override([](const auto&) { return std::string("menu deck"); });
    // The deck itself stays in the context's cache until the context is emptied.
    destroy.override([](const Op<void()>::Super& super) {
        log::resv("destroy menu deck");
        super();
    });
}

void OptionButton::setUp(Context& context, OptionButton& button, const std::string& label,
                         int sprite) {
    Button::setUpButton(context, button);
    button.getClassName.override([label](const auto&) { return label; });
    button.mMenuDeck = newMenuDeck(context);
    button.setDeck(button.mMenuDeck->getDeck());
    button.setIndex(sprite);
    button.setShareTouch(true);
    button.setCancelRadius(125);
    button.mClick = newSound(context);
    button.mClick->load(SOUND_BUTTON_MAINMENU);
    OptionButton* b = &button;
    auto grey = [b](double, double, int) { b->setColor(0.6, 0.6, 0.6, 1); };
    button.onTouchDown = grey;
    button.onTouchCancelRadiusEnter = grey;
    button.onTouchCancelRadiusExit = [b](double, double, int) { b->setColor(1, 1, 1, 1); };
    button.onTouchCancel = [b](double, double, int) { b->setColor(1, 1, 1, 1); };
    button.onTouchUp = [b](double, double, int) {
        b->setColor(1, 1, 1, 1);
        // Looked up at release time, so `released` may be set or replaced after setUp; an empty
        // one is skipped.
        if (b->released) b->released();
    };
    // The base destroy runs while the click and the deck are still held. Clearing `released` also
    // lets go of anything that callback captured.
    button.destroy.override([b](const Op<void()>::Super& super) {
        super();
        if (b->mClick) b->mClick->stop();
        b->mClick.reset();
        b->mMenuDeck.reset();
        b->released = nullptr;
    });
}

NIMBO_MODULE("objects.menuDeck") {
    contextMgr.registerFactoryMethod(
        newMenuDeck, [](Context& context) { return std::make_shared<MenuDeck>(context); });
}

} // namespace nimbo
