/*
 * Hands out decoded sound files by path, decoding only when no entry matches the file's current
 * size and modification time. The list holds the entries in order of use and the map points into
 * it, so both must change together with the byte count.
 */
#include "engine/soundCache.h"

#include "engine/soundFile.h"

#include <system_error>

namespace engine {

SoundCache& SoundCache::instance() {
    // Never destroyed, like the sound system whose sounds use it.
    static SoundCache* cache = new SoundCache;
    return *cache;
}

std::shared_ptr<const DecodedSound> SoundCache::get(const std::string& file) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(file, error);
    std::filesystem::file_time_type modified;
    if (!error) modified = std::filesystem::last_write_time(file, error);
    auto found = mIndex.find(file);
    if (found != mIndex.end()) {
        Entry& entry = *found->second;
        if (!error && entry.size == size && entry.modified == modified) {
            // Splicing moves the node without invalidating iterators, so mIndex stays right.
            mEntries.splice(mEntries.begin(), mEntries, found->second);
            return entry.sound;
        }
        drop(found->second);
    }
    // A file that cannot be stat'ed is read anyway: the reader names the fault.
    SoundFile reader;
    reader.open(file); // throws naming the file
    auto sound = std::make_shared<DecodedSound>();
    sound->channels = reader.channels();
    sound->sampleRate = reader.sampleRate();
    sound->frames = reader.frames();
    sound->samples = reader.readAll();
    ++mDecodes;
    std::size_t bytes = sound->samples.size() * sizeof(std::int16_t);
    // Without size and time an entry could not be checked later, and one over the budget would
    // push out all the others before going itself.
    if (error || bytes > mBudget) return sound;
    mEntries.push_front(Entry{file, size, modified, sound, bytes});
    mIndex[file] = mEntries.begin();
    mBytes += bytes;
    trim();
    return sound;
}

void SoundCache::setBudget(std::size_t bytes) {
    mBudget = bytes;
    trim();
}

void SoundCache::clear() {
    mEntries.clear();
    mIndex.clear();
    mBytes = 0;
}

void SoundCache::drop(std::list<Entry>::iterator entry) {
    mBytes -= entry->bytes;
    // The map goes first, because the key is read from the node erased next.
    mIndex.erase(entry->file);
    mEntries.erase(entry);
}

// Sounds dropped here live on while a caller still shares them.
void SoundCache::trim() {
    while (mBytes > mBudget && !mEntries.empty())
        drop(std::prev(mEntries.end()));
}

} // namespace engine
