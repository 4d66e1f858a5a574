// Sound files: opened and read whole through libsndfile, as the sound loader does.
// Seeds: tests/fixtures/sound/*
#include "engine/soundFile.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One scratch file per process (fuzzing may run several at once).
    static const std::string file = "/tmp/nimbo-fuzz-sound-" + std::to_string(getpid());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        engine::SoundFile sound;
        sound.open(file);
        (void)sound.readAll();
    } catch (const std::exception&) {
    }
    return 0;
}
