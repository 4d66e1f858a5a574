/*
 * Ties the sound setting kept by stateMgr to the button's picture and the master volume. The
 * release hook flips the setting and then refreshes, so both are derived from the one stored
 * value. Creation refreshes too, so the saved state should be loaded first; without it the setting
 * reads as on.
 */
#include "objects/soundButton.h"

#include "common/objects/contextMgr.h"
#include "objects/metricMgr.h"
#include "objects/stateMgr.h"

namespace nimbo {

void SoundButton::refresh() {
    bool on = stateMgr.getSoundOn();
    setIndex(on ? MenuDeck::SOUND_ON : MenuDeck::SOUND_OFF);
    setMasterVolume(on ? 1 : 0);
}

void SoundButton::toggle() {
    stateMgr.toggleSoundOn();
    if (stateMgr.getSoundOn()) playClick();
    refresh();
    stateMgr.save();
    metricMgr.clickSoundToggle();
}

std::shared_ptr<SoundButton> SoundButton::create(Context& context) {
    auto button = std::make_shared<SoundButton>();
    OptionButton::setUp(context, *button, "sound button", MenuDeck::SOUND_ON);
    button->setScl(0.5, 0.5);
    button->setHitPadding(20);
    SoundButton* b = button.get();
    button->released = [b] { b->toggle(); };
    button->refresh();
    return button;
}

NIMBO_MODULE("objects.soundButton") {
    contextMgr.registerFactoryMethod(newSoundButton, SoundButton::create);
}

} // namespace nimbo
