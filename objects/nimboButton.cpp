/*
 * Gives a button an up frame, a down frame and two click sounds by wrapping its touch handlers.
 * Each wrapper runs the base handler first and then picks the frame from the state that this left.
 * Until setStyle supplies the frames they are empty, and show leaves the picture alone.
 */
#include "objects/nimboButton.h"

#include "common/objects/contextMgr.h"
#include "objects/sounds.h"

namespace nimbo {

NimboButton::NimboButton() = default;

void NimboButton::show(const std::optional<int>& frame) {
    if (frame) setIndex(*frame);
}

// The down frame must follow the up frame in the sheet: style 3 uses 3 and 4.
void NimboButton::setStyle(int style) {
    setIndex(style);
    mUpFrame = style;
    mDownFrame = style + 1;
}

void NimboButton::setHold() {
    mHold = true;
    show(mDownFrame);
}

void NimboButton::clearHold() {
    mHold = false;
    show(mUpFrame);
}

std::shared_ptr<NimboButton> NimboButton::create(Context& context) {
    auto button = std::make_shared<NimboButton>();
    setUpButton(context, *button);
    NimboButton* b = button.get();
    b->mSheet = loadSpriteDeck(context, kSheet);
    b->setDeck(b->mSheet);
    b->mDownClick = newSound(context);
    b->mDownClick->load(SOUND_BUTTON_DOWN);
    b->mUpClick = newSound(context);
    b->mUpClick->load(SOUND_BUTTON_UP);

    using Handler = Op<int(double, double, int)>::Super;
    b->handleTouchDown.override([b](const Handler& super, double x, double y, int i) {
        // Read before the base handler runs, so a change made during it does not affect this
        // touch.
        const bool enabled = b->getTouchEnabled();
        int answer = super(x, y, i);
        if (enabled && b->isDown()) {
            b->mDownClick->play();
            b->show(b->mDownFrame);
        }
        return answer;
    });
    b->handleTouchMove.override([b](const Handler& super, double x, double y, int i) {
        const bool enabled = b->getTouchEnabled();
        int answer = super(x, y, i);
        if (enabled) b->show(b->isPendingCancel() ? b->mUpFrame : b->mDownFrame);
        return answer;
    });
    b->handleTouchUp.override([b](const Handler& super, double x, double y, int i) {
        const bool enabled = b->getTouchEnabled();
        int answer = super(x, y, i);
        // A held button stays on its down frame and makes no up click until clearHold.
        if (b->mHold) return answer;
        if (!enabled) {
            b->show(b->mUpFrame);
        } else if (b->shows(b->mDownFrame)) {
            // The down frame is gone if the touch moved into pending cancel, so such a release
            // makes no click.
            b->mUpClick->play();
            b->show(b->mUpFrame);
        }
        return answer;
    });
    // With the frames emptied, a later show of either one does nothing.
    b->destroy.override([b](const Op<void()>::Super& super) {
        super();
        b->mSheet.reset();
        b->mUpFrame.reset();
        b->mDownFrame.reset();
    });
    return button;
}

NIMBO_MODULE("objects.nimboButton") {
    contextMgr.registerFactoryMethod(newNimboButton, NimboButton::create);
}

} // namespace nimbo
