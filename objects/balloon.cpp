/*
 * Makes a balloon that pops through a state script on its own state machine. The style picks the
 * sprite and the pop tint beforehand; pop starts the state, whose script plays the sound and the
 * tinted animation and hides the balloon at the end.
 */
#include "objects/balloon.h"

#include "common/libs/util.h"
#include "common/objects/button.h"
#include "common/objects/contextMgr.h"
#include "objects/sounds.h"

#include <map>

namespace nimbo {

namespace {

// Pop tints by style, in 255ths; white has none.
const std::map<int, std::array<int, 3>> kPopTints = {
    {Balloon::STYLE_RED, {219, 0, 20}},      {Balloon::STYLE_GREEN, {29, 174, 47}},
    {Balloon::STYLE_BLUE, {43, 178, 251}},   {Balloon::STYLE_YELLOW, {252, 255, 66}},
    {Balloon::STYLE_ORANGE, {252, 154, 56}},
};

} // namespace

Balloon::Balloon() = default;

void Balloon::setStyle(int style) {
    mStyle = style;
    setIndex(style);
    auto tint = kPopTints.find(style);
    // A style without an entry keeps the tint set before. Red, for example, becomes about 0.859,
    // 0, 0.078 with alpha 1.
    if (tint != kPopTints.end())
        mPopTint = {tint->second[0] / 255.0, tint->second[1] / 255.0, tint->second[2] / 255.0, 1};
}

void Balloon::pop() {
    // Destroy resets mFsm, so this check has to come before it is used.
    if (destroyed()) return;
    mPopped = true;
    mFsm->start(mPopState);
}

void Balloon::popScript() {
    mPopSound->play();
    // Switched off before the wait, so a balloon in mid-pop takes no further touches.
    setTouchEnabled(false);
    setColor(mPopTint[0], mPopTint[1], mPopTint[2], mPopTint[3]);
    auto action = playAnim(*this, mPopAnim, false, 1.5);
    // Holds the script until the animation ends; without it the balloon would vanish at once.
    util::wait(action);
    setVisible(false);
}

std::shared_ptr<Balloon> Balloon::create(Context& context) {
    auto balloon = std::make_shared<Balloon>();
    setUpAsNewProp(context, *balloon, "prop");
    Balloon* b = balloon.get();
    b->mPopAnim = newAnim(context);
    b->mPopAnim->load(kSheet, 15, 20);
    // The balloon shares the pop animation's deck, so setStyle's index picks a sprite from the
    // same sheet.
    b->setDeck(b->mPopAnim->getDeck());
    b->mPopSound = newSound(context);
    b->mPopSound->load(SOUND_BALLOON_POP);
    b->mFsm = newFsm(context);
    b->mPopState = newState(context);
    b->mPopState->script([b] { b->popScript(); });
    b->destroy.override([b](const Op<void()>::Super& super) {
        super();
        b->mPopAnim.reset();
        b->mPopSound.reset();
        b->mFsm.reset();
        b->mPopState.reset();
    });
    return balloon;
}

NIMBO_MODULE("objects.balloon") {
    contextMgr.registerFactoryMethod(newBalloon, Balloon::create);
}

} // namespace nimbo
