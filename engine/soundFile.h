#pragma once
// A sound file read through libsndfile as 16-bit samples.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SoundFile {
  public:
    SoundFile() = default;
    ~SoundFile();
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens the file; throws naming it when it is missing, unreadable or has
    // more than two channels.
    void open(const std::string& file);
    void close();
    bool isOpen() const { return mFile != nullptr; }

    int channels() const { return mChannels; }
    int sampleRate() const { return mSampleRate; }
    std::int64_t frames() const { return mFrames; }

    // Reads up to `count` frames (interleaved) into `out`; returns the frames read.
    std::int64_t read(std::int16_t* out, std::int64_t count);
    // Moves the read position to a frame.
    void seek(std::int64_t frame);
    // Reads every frame from the start.
    std::vector<std::int16_t> readAll();

  private:
    void* mFile = nullptr;
    std::string mName;
    int mChannels = 0;
    int mSampleRate = 0;
    std::int64_t mFrames = 0;
};

} // namespace engine
