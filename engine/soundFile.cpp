#include "engine/soundFile.h"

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
    mFile = nullptr;
}

std::int64_t SoundFile::read(std::int16_t* out, std::int64_t count) {
    if (!mFile || count <= 0) return 0;
    return sf_readf_short(static_cast<SNDFILE*>(mFile), out, count);
}

void SoundFile::seek(std::int64_t frame) {
    if (mFile) sf_seek(static_cast<SNDFILE*>(mFile), frame, SEEK_SET);
}

std::vector<std::int16_t> SoundFile::readAll() {
    std::vector<std::int16_t> samples(std::size_t(mFrames * mChannels));
    seek(0);
    std::int64_t got = read(samples.data(), mFrames);
    samples.resize(std::size_t(got * mChannels));
    return samples;
}

} // namespace engine
