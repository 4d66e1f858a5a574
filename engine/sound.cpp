/*
 * Plays one sound in one of three ways: from a single OpenAL buffer, through a queue of small
 * buffers refilled from the file, or on a plain clock when there is no source. load picks the way,
 * and the other calls branch on whether a source exists and whether the sound is streamed. update
 * has to run each frame, since it refills the queue, notices the end and moves the clock.
 * mStartPos carries the position whenever the source has no usable offset, so pausing, seeking and
 * restarting all pass through it. A fade changes the volume from outside, through setVolume.
 */
#include "engine/sound.h"

#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/soundCache.h"

#include <AL/al.h>
#include <AL/alext.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
// Four chunks of 8192 frames make 32768 queued frames, about 0.74 s at 44100 Hz; a longer gap
// between updates lets the source run dry.
constexpr int kStreamBuffers = 4;
constexpr std::int64_t kStreamChunkFrames = 8192;

// Any count but 2 is taken as mono, which holds because SoundFile::open lets through only 1 or 2
// channels.
ALenum formatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The preset value makes a query that writes nothing read as stopped.
ALint sourceState(ALuint source) {
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

} // namespace

Sound::Sound() {
    AudioSystem::instance().add(this);
}

// The caller may still hold the fade, so its pointer to this sound is cleared first; a later step
// then ends without touching the sound.
Sound::~Sound() {
    if (mFade) {
        mFade->mSound = nullptr;
        mFade->stop();
    }
    unload();
    AudioSystem::instance().remove(this);
}

// stop comes first because rewinding a stream still needs the source, the open file and mFrames.
// Volume, looping and loop points are left as they are and carry over to the next file.
void Sound::unload() {
    stop();
    releaseDevice();
    mFile.close();
    mFileName.clear();
    mStreamed = false;
    mFrames = 0;
    mChannels = 0;
    mRate = 0;
}

void Sound::releaseDevice() {
    // The source goes before its buffers: OpenAL refuses to delete a buffer that is still attached
    // or queued.
    if (mSource) {
        alSourceStop(mSource);
        alSourcei(mSource, AL_BUFFER, 0);
        alDeleteSources(1, &mSource);
    }
    for (const Chunk& chunk : mQueue)
        alDeleteBuffers(1, &chunk.buffer);
    for (unsigned buffer : mSpare)
        alDeleteBuffers(1, &buffer);
    if (mBuffer) alDeleteBuffers(1, &mBuffer);
    mQueue.clear();
    mSpare.clear();
    // A zero source is what onDevice tests, so from here on the sound takes the paths without a
    // device.
    mSource = 0;
    mBuffer = 0;
}

void Sound::load(const std::string& file, bool streaming) {
    // Unloading before anything that can throw leaves the sound empty when the file cannot be
    // read, as mFileName is set only after the reading below.
    unload();
    bool device = AudioSystem::instance().hasDevice();
    // A sound in memory takes its samples from the cache (decoded once a file);
    // otherwise only the header is read now.
    std::shared_ptr<const DecodedSound> decoded;
    SoundFile reader;
    if (device && !streaming) {
        decoded = SoundCache::instance().get(file); // throws naming the file
        mChannels = decoded->channels;
        mRate = decoded->sampleRate;
        mFrames = decoded->frames;
    } else {
        reader.open(file); // throws naming the file
        mChannels = reader.channels();
        mRate = reader.sampleRate();
        mFrames = reader.frames();
    }
    mStreamed = streaming;
    mFileName = file;
    mClock = mStartPos = 0;
    if (streaming) {
        mFile.open(file);
        if (device) {
            alGenSources(1, &mSource);
            ALuint buffers[kStreamBuffers];
            alGenBuffers(kStreamBuffers, buffers);
            // All stream buffers start out spare; nothing is decoded until play fills the queue.
            mSpare.assign(buffers, buffers + kStreamBuffers);
        }
    } else if (device) {
        // alBufferData copies the samples, so the local share of the cached data may end with this
        // call.
        const std::vector<std::int16_t>& samples = decoded->samples;
        alGenBuffers(1, &mBuffer);
        alBufferData(mBuffer, formatOf(mChannels), samples.data(),
                     ALsizei(samples.size() * sizeof(std::int16_t)), mRate);
        alGenSources(1, &mSource);
        alSourcei(mSource, AL_BUFFER, ALint(mBuffer));
    }
    // A new source has gain 1, so the volume kept from before must be written to it.
    applyGain();
    applyLoopPoints();
}

// An empty sound has rate 0 and gives 0 instead of a division by zero; 88200 frames at 44100 Hz
// give 2 s.
double Sound::length() const {
    return mRate > 0 ? double(mFrames) / mRate : 0;
}

// A start that is not before the end falls back to 0. With 5000 frames at 1000 Hz, a start of 6 s
// is clamped to 5000, the end becomes 5000 too, and the loop is the whole sound.
std::int64_t Sound::loopStartFrame() const {
    std::int64_t start = std::clamp<std::int64_t>(std::llround(mLoopStart * mRate), 0, mFrames);
    return start < loopEndFrame() ? start : 0;
}

// The start is compared unclamped, so a negative start discards the end as well. With 5000 frames
// at 1000 Hz, points 2 and 4 give 2000 to 4000, points 2 and 7 give 2000 to 5000, and the default
// 0 and 0 give the whole sound.
std::int64_t Sound::loopEndFrame() const {
    std::int64_t start = std::llround(mLoopStart * mRate);
    std::int64_t end = std::llround(mLoopEnd * mRate);
    return end > start && end <= mFrames && start >= 0 ? end : mFrames;
}

void Sound::applyGain() {
    if (mSource) alSourcef(mSource, AL_GAIN, float(mVolume));
}

void Sound::play() {
    if (!isLoaded() || mState == State::Playing) return;
    // Must be read before the state changes on the next line.
    bool resume = mState == State::Paused;
    mState = State::Playing;
    if (!onDevice()) return;
    if (mStreamed) {
        // An empty queue after a pause means setPosition has moved the stream meanwhile, so it is
        // decoded afresh from mStartPos.
        if (resume && !mQueue.empty()) {
            alSourcePlay(mSource);
        } else {
            restartStream(std::llround(mStartPos * mRate), true);
        }
    } else if (resume && sourceState(mSource) == AL_PAUSED) {
        alSourcePlay(mSource);
    } else {
        startMemoryAt(mStartPos);
    }
}

void Sound::pause() {
    if (mState != State::Playing) return;
    // Kept for the case that the source is rewound during the pause and can no longer tell the
    // position.
    mStartPos = position();
    mState = State::Paused;
    if (onDevice()) alSourcePause(mSource);
}

void Sound::stop() {
    mState = State::Stopped;
    mStartPos = mClock = 0;
    if (!onDevice()) return;
    alSourceStop(mSource);
    // Takes back the queued buffers and moves the file to frame 0, so the next play does not sound
    // old chunks.
    if (mStreamed) restartStream(0, false);
}

double Sound::position() const {
    if (mState == State::Stopped) return mStartPos;
    if (!onDevice()) return mClock;
    // A paused memory sound whose source is not paused was rewound by setPosition or
    // applyLoopPoints; its offset would read 0.
    if (mState == State::Paused && !mStreamed && sourceState(mSource) != AL_PAUSED)
        return mStartPos;
    if (mStreamed) {
        if (mQueue.empty()) return mStartPos;
        ALint offset = 0;
        alGetSourcei(mSource, AL_SAMPLE_OFFSET, &offset);
        const Chunk& front = mQueue.front();
        // The offset counts from the front of the queue. A front chunk starting at 8192 with
        // offset 1000 gives frame 9192, 0.208 s at 44100 Hz. An offset beyond the front is held at
        // its end, because after a loop the next chunk starts elsewhere.
        return double(front.start + std::min<std::int64_t>(offset, front.frames)) / mRate;
    }
    ALfloat seconds = 0;
    alGetSourcef(mSource, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void Sound::setPosition(double seconds) {
    seconds = std::clamp(seconds, 0.0, length());
    // Both are set so that the position holds with and without a device; while stopped, that is
    // all a seek does.
    mStartPos = mClock = seconds;
    if (!onDevice() || mState == State::Stopped) return;
    if (mStreamed) {
        restartStream(std::llround(seconds * mRate), mState == State::Playing);
        if (mState == State::Paused) alSourcePause(mSource);
    } else if (mState == State::Playing) {
        alSourcef(mSource, AL_SEC_OFFSET, float(seconds));
    } else {
        alSourceRewind(mSource); // resumed from mStartPos
    }
}

void Sound::setLooping(bool looping) {
    mLooping = looping;
    // A streamed source is left out, as OpenAL would repeat its queue; decodeInto wraps the stream
    // instead, so a change shows from the next decoded chunk.
    if (mSource && !mStreamed) alSourcei(mSource, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
}

void Sound::setLoopPoints(double start, double end) {
    mLoopStart = start;
    mLoopEnd = end;
    applyLoopPoints();
}

void Sound::applyLoopPoints() {
    if (!mSource || mStreamed || !AudioSystem::instance().hasLoopPoints()) return;
    // Loop points live on the buffer, which may be changed only while detached.
    bool playing = mState == State::Playing;
    // Read before the rewind, which sets the source's offset back to 0.
    double at = position();
    alSourceRewind(mSource);
    alSourcei(mSource, AL_BUFFER, 0);
    ALint points[2] = {ALint(loopStartFrame()), ALint(loopEndFrame())};
    alBufferiv(mBuffer, AL_LOOP_POINTS_SOFT, points);
    alSourcei(mSource, AL_BUFFER, ALint(mBuffer));
    alSourcei(mSource, AL_LOOPING, mLooping ? AL_TRUE : AL_FALSE);
    // A paused or stopped sound stays rewound, and the next play starts from here.
    mStartPos = at;
    if (playing) startMemoryAt(at);
}

void Sound::startMemoryAt(double seconds) {
    // Rewinding first makes a paused or playing source start anew, with the offset applied by the
    // play call.
    alSourceRewind(mSource);
    alSourcef(mSource, AL_SEC_OFFSET, float(seconds));
    alSourcePlay(mSource);
}

void Sound::setVolume(double volume) {
    mVolume = std::clamp(volume, 0.0, 1.0);
    applyGain();
}

std::shared_ptr<VolumeFade> Sound::seekVolume(double goal, double length, VolumeFade::Curve curve) {
    // The old fade is cut off before it is stopped, so no late step of it can move the volume
    // against the new one.
    if (mFade) {
        mFade->mSound = nullptr;
        mFade->stop();
    }
    mFade = std::make_shared<VolumeFade>();
    mFade->mSound = this;
    mFade->mFrom = mVolume;
    mFade->mTo = std::clamp(goal, 0.0, 1.0);
    mFade->mLength = std::max(length, 0.0);
    mFade->mCurve = curve ? std::move(curve)
                          : VolumeFade::Curve([](double t) { return ease(kDefaultEase, t); });
    mFade->start();
    return mFade;
}

// The delta counts from the volume at this moment, not from the goal of a running fade; 0.5 plus
// 0.8 becomes a goal of 1 after the clamp in seekVolume.
std::shared_ptr<VolumeFade> Sound::moveVolume(double delta, double length,
                                              VolumeFade::Curve curve) {
    return seekVolume(mVolume + delta, length, std::move(curve));
}

bool VolumeFade::step(double dt) {
    if (!mSound) return true;
    mElapsed += dt;
    // A fade of n frames ends on its n-th frame despite rounding in the sum of steps.
    double t = mLength > 0 ? mElapsed / mLength : 1.0;
    // Ten steps of 0.1 add up to 0.9999999999999999, which counts as 1 here. A fade of length 0
    // has t = 1 at its first step.
    if (t > 1 - 1e-9) t = 1;
    mSound->setVolume(mFrom + (mTo - mFrom) * mCurve(t));
    if (t < 1) return false;
    mSound->mFade.reset();
    mSound = nullptr;
    return true;
}

void Sound::update(double dt) {
    if (mState != State::Playing) return;
    if (!onDevice()) {
        stepClock(dt);
    } else if (mStreamed) {
        // Played buffers are taken back first, so that fillStream finds them spare in the same
        // frame.
        unqueueProcessed();
        fillStream();
        if (sourceState(mSource) != AL_PLAYING) {
            // The source also stops when its queue runs out too early, so only an empty queue
            // together with the end of the file counts as finished.
            if (mQueue.empty() && mEndOfStream) {
                mState = State::Stopped;
                mStartPos = 0;
                restartStream(0, false);
            } else if (!mQueue.empty()) {
                alSourcePlay(mSource); // ran dry before the refill
            }
        }
    } else if (sourceState(mSource) == AL_STOPPED) {
        // OpenAL ends a memory source by itself; this brings the state into line and lets the next
        // play begin at 0.
        mState = State::Stopped;
        mStartPos = 0;
    } else if (mLooping && !AudioSystem::instance().hasLoopPoints()) {
        // Without loop points on the buffer, the source is moved back by hand; this is checked
        // once an update, so it may play slightly past the loop end.
        double end = double(loopEndFrame()) / mRate;
        double at = position();
        if (at >= end) alSourcef(mSource, AL_SEC_OFFSET, float(double(loopStartFrame()) / mRate));
    }
}

void Sound::stepClock(double dt) {
    mClock += dt;
    double end = double(loopEndFrame()) / mRate;
    if (mLooping) {
        double start = double(loopStartFrame()) / mRate;
        // The overshoot is carried over: in a loop from 2 to 4 s, 7.5 becomes 5.5 and then 3.5.
        // Without the test for a positive stretch, an empty one would loop forever.
        if (end > start)
            while (mClock >= end)
                mClock = start + (mClock - end);
    } else if (mClock >= length()) {
        mState = State::Stopped;
        mClock = mStartPos = 0;
    }
}

// Streaming --------------------------------------------------------------

void Sound::restartStream(std::int64_t frame, bool play) {
    // Must come first, as OpenAL does not let the buffer of a playing source be changed.
    alSourceStop(mSource);
    alSourcei(mSource, AL_BUFFER, 0); // unqueues everything
    for (const Chunk& chunk : mQueue)
        mSpare.push_back(chunk.buffer);
    // mQueue has to mirror the source's own queue, which the detaching has just emptied.
    mQueue.clear();
    mReadFrame = std::clamp<std::int64_t>(frame, 0, mFrames);
    mFile.seek(mReadFrame);
    mEndOfStream = false;
    // With the queue left empty, play knows that it must decode from mStartPos.
    if (!play) return;
    fillStream();
    alSourcePlay(mSource);
}

void Sound::unqueueProcessed() {
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL gives buffers back in the order they were queued, so the front of mQueue is the one
    // to take.
    while (processed-- > 0 && !mQueue.empty()) {
        ALuint buffer = mQueue.front().buffer;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        mSpare.push_back(buffer);
        mQueue.pop_front();
    }
}

void Sound::fillStream() {
    while (!mSpare.empty() && !mEndOfStream) {
        ALuint buffer = mSpare.front();
        std::int64_t start = 0;
        std::int64_t frames = decodeInto(buffer, start);
        // The buffer leaves mSpare only once it holds data, so none is lost. Breaking also keeps a
        // looping file that yields nothing from spinning here; the next call wraps.
        if (frames <= 0) break;
        mSpare.pop_front();
        alSourceQueueBuffers(mSource, 1, &buffer);
        mQueue.push_back({buffer, start, frames});
    }
}

// Decodes the next stretch into the buffer; a stretch never crosses the loop
// end, so the position of a queued buffer is its start plus the source offset.
std::int64_t Sound::decodeInto(unsigned buffer, std::int64_t& start) {
    std::int64_t end = mLooping ? loopEndFrame() : mFrames;
    if (mReadFrame >= end) {
        if (!mLooping) {
            mEndOfStream = true;
            return 0;
        }
        mReadFrame = loopStartFrame();
        mFile.seek(mReadFrame);
    }
    // The last chunk is cut at the end: with a loop end of 20000 and the reader at 16384, it gets
    // 3616 frames, and the call after it seeks to the loop start.
    std::int64_t count = std::min(kStreamChunkFrames, end - mReadFrame);
    std::vector<std::int16_t> samples(std::size_t(count * mChannels));
    std::int64_t got = mFile.read(samples.data(), count);
    if (got <= 0) {
        mEndOfStream = !mLooping;
        if (mLooping) mReadFrame = end; // a short file: wrap on the next call
        return 0;
    }
    start = mReadFrame;
    mReadFrame += got;
    // Sized by the frames read, not those asked for, so a short read queues no silence after it.
    alBufferData(buffer, formatOf(mChannels), samples.data(),
                 ALsizei(got * mChannels * sizeof(std::int16_t)), mRate);
    return got;
}

} // namespace engine
