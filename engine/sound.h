#pragma once
// A sound: a file decoded into memory at load, or streamed from the file
// through a queue of buffers while it plays. Position, length, looping with
// loop points, pause, volume and eased volume fades. Every call works without
// an audio device; the sound then keeps its state and a clock of its own.
#include "engine/action.h"
#include "engine/soundFile.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class Sound;

// An eased volume change of one sound: an action stepped with the frame loop.
class VolumeFade : public Action {
  public:
    // Maps time fraction 0..1 to the fraction of the way; the default ease when empty.
    using Curve = std::function<double(double)>;

    std::string className() const override { return "volume"; }

  protected:
    bool step(double dt) override;

  private:
    friend class Sound;
    Sound* mSound = nullptr; // cleared when the sound goes
    double mFrom = 0, mTo = 0, mLength = 0, mElapsed = 0;
    Curve mCurve;
};

class Sound {
    friend class VolumeFade;

  public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Loads a file, replacing what was loaded (the sound stops). Not streamed:
    // decoded fully now; streamed: read while playing. Throws naming the file
    // when it cannot be read; the sound is then empty.
    void load(const std::string& file, bool streaming = false);
    bool isLoaded() const { return !mFileName.empty(); }
    bool isStreamed() const { return mStreamed; }
    const std::string& fileName() const { return mFileName; }

    // Starts from the position (0, or the one set while stopped), or resumes
    // after pause. Does nothing while playing.
    void play();
    // Holds the position; play resumes.
    void pause();
    // Stops and rewinds to 0.
    void stop();
    // Playing and not paused.
    bool isPlaying() const { return mState == State::Playing; }
    bool isPaused() const { return mState == State::Paused; }

    // Length of the loaded file in seconds (0 when empty).
    double length() const;
    // The play position in seconds.
    double position() const;
    // Moves the play position (clamped to the length); keeps playing or paused.
    void setPosition(double seconds);

    // Looping repeats the loop stretch (the whole sound without loop points).
    void setLooping(bool looping);
    bool isLooping() const { return mLooping; }
    // The stretch that looping repeats, in seconds; an end at or before the
    // start, or past the length, means the end of the sound.
    void setLoopPoints(double start, double end);

    // Volume 0 to 1 (clamped). Default 1.
    void setVolume(double volume);
    double volume() const { return mVolume; }

    // Eases the volume to a goal, or by a delta, over `length` seconds; a new
    // fade stops a running one. The fade is started: it advances with the
    // frame loop's actions from the next action stage on.
    std::shared_ptr<VolumeFade> seekVolume(double goal, double length,
                                           VolumeFade::Curve curve = {});
    std::shared_ptr<VolumeFade> moveVolume(double delta, double length,
                                           VolumeFade::Curve curve = {});

    // Called by the sound system each frame: stream refills, ends.
    void update(double dt);
    // Drops the OpenAL objects (the device is closing); state is kept.
    void releaseDevice();

  private:
    enum class State { Stopped, Playing, Paused };
    struct Chunk {
        unsigned buffer;
        std::int64_t start;
        std::int64_t frames;
    };

    void unload();
    bool onDevice() const { return mSource != 0; }
    std::int64_t loopStartFrame() const;
    std::int64_t loopEndFrame() const;
    void applyGain();
    void applyLoopPoints();
    // Memory sounds on a device.
    void startMemoryAt(double seconds);
    // Streamed sounds on a device.
    void restartStream(std::int64_t frame, bool play);
    void fillStream();
    void unqueueProcessed();
    std::int64_t decodeInto(unsigned buffer, std::int64_t& start);
    // Sounds without a device.
    void stepClock(double dt);

    std::string mFileName;
    bool mStreamed = false;
    SoundFile mFile; // open while streamed
    int mChannels = 0;
    int mRate = 0;
    std::int64_t mFrames = 0;

    State mState = State::Stopped;
    double mStartPos = 0; // where play starts or resumes when not on a device source
    double mClock = 0;    // the position without a device
    bool mLooping = false;
    double mLoopStart = 0, mLoopEnd = 0;
    double mVolume = 1;
    std::shared_ptr<VolumeFade> mFade;

    unsigned mSource = 0;
    unsigned mBuffer = 0;        // memory sounds
    std::deque<Chunk> mQueue;    // streamed: buffers queued, in play order
    std::deque<unsigned> mSpare; // streamed: buffers free for refilling
    std::int64_t mReadFrame = 0; // streamed: next frame to decode
    bool mEndOfStream = false;
};

} // namespace engine
