/*
 * Holds a single looping sound: init loads it without starting it, and play does nothing before
 * init or while it is already playing.
 */
#include "objects/musicMgr.h"

#include "common/libs/safe.h"
#include "common/objects/sound.h"
#include "objects/stateMgr.h"

namespace nimbo {

MusicMgr musicMgr;

void MusicMgr::init(Context& context) {
    mSound = newSound(context);
    mSound->load(kThemeFile, true);
    mSound->setLooping(true);
    setMasterVolume(stateMgr.getSoundOn() ? 1 : 0);
}

void MusicMgr::play() {
    if (mSound && !mSound->isPlaying()) mSound->play();
}

NIMBO_MODULE("objects.musicMgr") {}

} // namespace nimbo
