/*
 * Wraps a libsndfile handle that yields interleaved 16-bit samples, either piecewise through read
 * and seek or whole through readAll. The handle is owned here and closed on reopening and
 * destruction.
 */
#include "engine/soundFile.h"

#include <algorithm>
#include <sndfile.h>
#include <stdexcept>

namespace engine {

SoundFile::~SoundFile() {
    close();
}

void SoundFile::open(const std::string& file) {
    close();
    SF_INFO info{};
    SNDFILE* handle = sf_open(file.c_str(), SFM_READ, &info);
    if (!handle)
        throw std::runtime_error("cannot read sound file \"" + file +
                                 "\": " + sf_strerror(nullptr));
    // The handle is not stored yet, so it must be closed by hand before throwing; the object then
    // stays closed.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(handle);
        throw std::runtime_error("sound file \"" + file + "\" has " +
                                 std::to_string(info.channels) +
                                 " channels; only mono and stereo are played");
    }
    mFile = handle;
    mName = file;
    mChannels = info.channels;
    mSampleRate = info.samplerate;
    mFrames = info.frames;
}

void SoundFile::close() {
    if (mFile) sf_close(static_cast<SNDFILE*>(mFile));
    // Clearing the handle makes a second close harmless and turns read and seek into no-ops.
    mFile = nullptr;
}

std::int64_t SoundFile::read(std::int16_t* out, std::int64_t count) {
    if (!mFile || count <= 0) return 0;
    // Counts are in frames: 100 stereo frames write 200 values, so out needs count times channels.
    return sf_readf_short(static_cast<SNDFILE*>(mFile), out, count);
}

void SoundFile::seek(std::int64_t frame) {
    if (mFile) sf_seek(static_cast<SNDFILE*>(mFile), frame, SEEK_SET);
}

std::vector<std::int16_t> SoundFile::readAll() {
    // Read in pieces until the data ends: the header's frame count is not
    // trusted (a few broken bytes may claim billions of frames).
    constexpr std::int64_t kPiece = 1 << 16;
    std::vector<std::int16_t> samples;
    seek(0);
    for (;;) {
        const std::size_t had = samples.size();
        // Room for a whole piece is added, then cut to what arrived. 100000 frames come as 65536
        // and 34464, and the short second piece ends the loop.
        samples.resize(had + std::size_t(kPiece * mChannels));
        std::int64_t got = read(samples.data() + had, kPiece);
        samples.resize(had + std::size_t(std::max<std::int64_t>(got, 0) * mChannels));
        if (got < kPiece) break;
        // Far beyond any sound of the game; also what one OpenAL buffer holds.
        if (samples.size() > (std::size_t(1) << 29))
            throw std::runtime_error("sound file \"" + mName + "\" is too long to load whole");
    }
    samples.shrink_to_fit();
    return samples;
}

} // namespace engine
