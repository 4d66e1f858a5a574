#pragma once
// The decoded samples of sound files kept for the next sound of the same
// file: a file is decoded once, and a later sound of it only uploads. An
// entry holds while the file keeps its size and modification time (an edited
// file is read anew); the cache is bounded in bytes and drops the least
// recently used entries first. Used from the game's thread.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A sound file decoded whole as interleaved 16-bit samples.
struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0; // as the file's header gives them
    std::vector<std::int16_t> samples;
};

class SoundCache {
  public:
    static constexpr std::size_t kDefaultBudget = std::size_t(32) << 20;

    static SoundCache& instance();

    // The decoded file, from the cache when it is unchanged there, else read
    // now. Throws naming the file when it cannot be read.
    std::shared_ptr<const DecodedSound> get(const std::string& file);

    // The bound in bytes of the samples kept; entries over it go at once. A
    // file larger than the bound is decoded but not kept.
    void setBudget(std::size_t bytes);
    std::size_t budget() const { return mBudget; }
    std::size_t bytes() const { return mBytes; }
    // Files decoded since start (hits do not count).
    std::size_t decodes() const { return mDecodes; }
    void clear();

  private:
    struct Entry {
        std::string file;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const DecodedSound> sound;
        std::size_t bytes = 0;
    };
    void drop(std::list<Entry>::iterator entry);
    void trim();

    std::list<Entry> mEntries; // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> mIndex;
    std::size_t mBudget = kDefaultBudget;
    std::size_t mBytes = 0;
    std::size_t mDecodes = 0;
};

} // namespace engine
