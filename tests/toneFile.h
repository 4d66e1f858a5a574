#pragma once
// Writes short test tones as sound files.
#include "tests/testSupport.h"

#include <cmath>
#include <filesystem>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace testing_support {

// A sine tone of `seconds` at 22050 Hz, 16 bit: WAV, or Ogg Vorbis when ogg is set.
inline std::filesystem::path writeTone(const std::string& name, double seconds, int channels = 1,
                                       bool ogg = false) {
    // Per process: test processes run in parallel and each fresh folder is wiped first.
    std::filesystem::path file = freshDir("sound-" + name + "-" + std::to_string(getpid())) /
                                 (name + (ogg ? ".ogg" : ".wav"));
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = channels;
    info.format = ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!out) return file;
    std::vector<short> samples(std::size_t(seconds * info.samplerate) * std::size_t(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(8000 * std::sin(double(i / std::size_t(channels)) * 0.05));
    sf_writef_short(out, samples.data(), sf_count_t(samples.size() / std::size_t(channels)));
    sf_close(out);
    return file;
}

} // namespace testing_support
