#pragma once
// The sound system: one OpenAL device and context for the run, the listener
// gain as master volume, and the per-frame update of every live sound
// (stream refills, volume fades, natural ends). Where no audio device can be
// opened the system runs without one and every sound keeps its state and
// clock, so all calls still work (a CI machine, ALSOFT_DRIVERS=null).
#include <vector>

namespace engine {

class Loop;
class Sound;

class AudioSystem {
  public:
    static AudioSystem& instance();

    // Opens the default device. A second call does nothing. Never throws:
    // without a device the system runs silently.
    void start();
    bool started() const { return mStarted; }
    // Whether sounds reach a real OpenAL context (the null backend counts).
    bool hasDevice() const { return mContext != nullptr; }
    // Whether static buffers support loop points inside the buffer.
    bool hasLoopPoints() const { return mLoopPoints; }

    // The listener gain, 0 to 1, applied over every sound. Default 1.
    void setMasterVolume(double volume);
    double masterVolume() const { return mMasterVolume; }

    // Steps every live sound by dt seconds (called from the loop).
    void update(double dt);
    // Hooks update into the loop's Actions stage (again after a loop reset replaces it).
    void attach(Loop& loop);

    // Releases every sound's OpenAL objects and closes the device; sounds
    // stay usable without a device afterwards.
    void shutdown();

    // Sounds register while they live.
    void add(Sound* sound);
    void remove(Sound* sound);

  private:
    AudioSystem() = default;
    void* mDevice = nullptr;
    void* mContext = nullptr;
    bool mStarted = false;
    bool mLoopPoints = false;
    int mHook = 0;
    double mMasterVolume = 1;
    std::vector<Sound*> mSounds;
};

} // namespace engine
