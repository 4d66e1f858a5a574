#include "engine/audio.h"

#include "engine/loop.h"
#include "engine/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

AudioSystem& AudioSystem::instance() {
    // Never destroyed: sounds held by long-lived objects may outlive static destruction.
    static AudioSystem* system = new AudioSystem;
    return *system;
}

void AudioSystem::start() {
    if (mStarted) return;
    mStarted = true;
    // A headless run (SDL's dummy audio) plays into OpenAL Soft's null
    // backend, so no sound device is probed.
    const char* sdlAudio = std::getenv("SDL_AUDIODRIVER");
    if (sdlAudio && std::string(sdlAudio) == "dummy") setenv("ALSOFT_DRIVERS", "null", 0);
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (context && alcMakeContextCurrent(context)) {
        mDevice = device;
        mContext = context;
        mLoopPoints = alIsExtensionPresent("AL_SOFT_loop_points");
        alListenerf(AL_GAIN, float(mMasterVolume));
    } else {
        if (context) alcDestroyContext(context);
        if (device) alcCloseDevice(device);
        // Not a game log line: the log stays the same with or without audio.
        std::fprintf(stderr, "sound: no audio device; sounds keep their state but are not heard\n");
    }
    // Closes the device at exit; sounds destroyed later no longer touch OpenAL.
    // The loop is made first, so that it is destroyed only after this handler
    // has run (the handler takes its hook out of the loop).
    Loop::instance();
    static const bool closedAtExit = [] {
        std::atexit([] { AudioSystem::instance().shutdown(); });
        return true;
    }();
    (void)closedAtExit;
}

void AudioSystem::attach(Loop& loop) {
    if (mHook) loop.removeHook(mHook);
    mHook = loop.addHook(Phase::Actions, [this](double dt) { update(dt); });
}

void AudioSystem::setMasterVolume(double volume) {
    mMasterVolume = std::clamp(volume, 0.0, 1.0);
    if (mContext) alListenerf(AL_GAIN, float(mMasterVolume));
}

void AudioSystem::update(double dt) {
    // A sound's update may end a fade whose callback destroys another sound: walk a copy.
    std::vector<Sound*> sounds = mSounds;
    for (Sound* sound : sounds)
        if (std::find(mSounds.begin(), mSounds.end(), sound) != mSounds.end()) sound->update(dt);
}

void AudioSystem::shutdown() {
    for (Sound* sound : mSounds)
        sound->releaseDevice();
    if (mContext) {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(static_cast<ALCcontext*>(mContext));
        alcCloseDevice(static_cast<ALCdevice*>(mDevice));
    }
    mContext = nullptr;
    mDevice = nullptr;
    mLoopPoints = false;
    if (mHook) Loop::instance().removeHook(mHook);
    mHook = 0;
    mStarted = false;
}

void AudioSystem::add(Sound* sound) {
    mSounds.push_back(sound);
}

void AudioSystem::remove(Sound* sound) {
    std::erase(mSounds, sound);
}

} // namespace engine
