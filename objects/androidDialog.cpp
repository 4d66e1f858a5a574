/*
 * Builds the modal dialog once, hidden, and from then on only toggles it. Showing puts the group
 * on the foreground stack and takes over the touch switches; a touch-down on Yes or No goes
 * through answer, which hides the dialog and then calls back. What show saves about the touch
 * switch is what hide restores, so the two work as a pair.
 */
#include "objects/androidDialog.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/font.h"
#include "common/objects/navMgr.h"
#include "common/objects/spriteDeck.h"
#include "common/objects/touchMgr.h"

namespace nimbo {

AndroidDialog::AndroidDialog() {
    getClassName.override([](const auto&) { return std::string("android dialog"); });
}

void AndroidDialog::show() {
    // A second show must not get past this line: the first has switched touches on, so
    // mTouchesBefore would be saved as true and hide would no longer switch them off again.
    if (mShown || destroyed()) return;
    mShown = true;
    // The dialog takes its touches also while the game has switched them
    // off (the "Exit Section?" asked during a question's fail stamp); being
    // modal, it lets none of them through, and its answer switches them off
    // again.
    mTouchesBefore = touchMgr.getEnabled();
    touchMgr.setEnabled(true);
    touchMgr.setMultiEnabled(false);
    setVisible(true);
    navMgr.pushForegroundObject(shared_from_this());
}

void AndroidDialog::hide() {
    // Remembered before it is cleared, because mTouchesBefore only means something after a show.
    // Hiding a dialog that is not shown leaves the touch switch alone but still turns multi-touch
    // on.
    bool wasShown = mShown;
    mShown = false;
    setVisible(false);
    if (!destroyed()) navMgr.removeForegroundObject(shared_from_this());
    if (wasShown && !mTouchesBefore) touchMgr.setEnabled(false);
    touchMgr.setMultiEnabled(true);
}

void AndroidDialog::setText(const std::string& text) {
    if (mText) mText->setString(text);
}

// Tests each pointer because destroy resets them, and hide still calls this on a destroyed dialog.
void AndroidDialog::setVisible(bool visible) {
    for (Prop* member : {static_cast<Prop*>(mText.get()), mNo.get(), mYes.get(),
                         static_cast<Prop*>(mDim.get()), mPanel.get()})
        if (member) member->setVisible(visible);
}

void AndroidDialog::answer(bool yes) {
    // The copy keeps the running function alive if it shows the dialog again with a new callback,
    // which replaces mCallback. Hiding comes first so that such a new show stays up, and so that
    // the callback finds the touch switch as it was before the dialog.
    Callback callback = mCallback;
    hide();
    if (callback) callback(yes);
}

std::shared_ptr<AndroidDialog> AndroidDialog::create(Context& context) {
    auto dialog = std::make_shared<AndroidDialog>();
    setUpGroup(context, *dialog);
    // The button handlers and the destroy override are stored inside the dialog or its members, so
    // they capture this plain pointer; a shared one would form a cycle that keeps the dialog
    // alive.
    AndroidDialog* d = dialog.get();
    d->mLayer = newLayer(context);
    auto deck = loadSpriteDeck(context, kSheet);

    d->mDim = newRect(context);
    auto [xMin, yMin, xMax, yMax] = util::getScreenRect();
    d->mDim->setBounds(xMin, yMin, xMax, yMax);
    d->mDim->setColor(0, 0, 0, 0.5);
    // The priorities stack the parts: dim 1, panel 2, buttons and text 3. The dim's catch-all
    // handler must stay beneath the buttons.
    d->mDim->setPriority(1);
    d->mDim->onTouchDown = [](double, double, int) {}; // swallows every other touch

    auto sprite = [&](int index, int priority, double x, double y) {
        auto prop = newProp(context);
        prop->setDeck(deck);
        prop->setIndex(index);
        prop->setPriority(priority);
        prop->setLoc(x, y);
        return prop;
    };
    d->mPanel = sprite(1, 2, 0, 0);
    d->mYes = sprite(2, 3, -150, -60);
    d->mNo = sprite(3, 3, 150, -60);
    d->mYes->onTouchDown = [d](double, double, int) { d->answer(true); };
    d->mNo->onTouchDown = [d](double, double, int) { d->answer(false); };

    d->mText = newTextbox(context);
    d->mText->setFont(loadFont(context, "resources/TOONISH.ttf", 30));
    d->mText->setAlignment(engine::Align::Left);
    d->mText->setSize(550, 120);
    d->mText->setColor(0, 0, 0, 1);
    d->mText->setPriority(3);
    d->mText->setLoc(7, 60);

    for (Prop* member : {static_cast<Prop*>(d->mDim.get()), d->mPanel.get(), d->mYes.get(),
                         d->mNo.get(), static_cast<Prop*>(d->mText.get())}) {
        member->setLayer(d->mLayer);
        member->setGroup(dialog);
    }
    // Hides the parts directly, since hide would also change the multi-touch switch and the
    // foreground stack, which a dialog that was never shown must not touch.
    d->setVisible(false);

    dialog->destroy.override([d](const Op<void()>::Super& super) {
        // The inherited destroy runs while the members still exist; the references go afterwards,
        // and clearing the callback releases whatever it captured.
        super();
        d->mLayer.reset();
        d->mDim.reset();
        d->mPanel.reset();
        d->mYes.reset();
        d->mNo.reset();
        d->mText.reset();
        d->mCallback = nullptr;
    });
    return dialog;
}

NIMBO_MODULE("objects.androidDialog") {
    contextMgr.registerFactoryMethod(newAndroidDialog, AndroidDialog::create);
}

} // namespace nimbo
