// The sound generator: synthesizes every sound of a list as Ogg Vorbis.
//
//   soundGenerator LIST.json OUTPUT_DIR
//
// LIST is a JSON array of {"file": "common/buzz.ogg", "kind": "buzz"}, with
// optional "pitch" (frequency factor) and "length" (seconds). New sounds are
// new entries of the list; the kinds are those the synthesizer knows.
#include "system/soundGenerator/synth.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sndfile.h>
#include <stdexcept>

namespace {

void writeOgg(const std::filesystem::path& file, const std::vector<float>& samples) {
    std::filesystem::create_directories(file.parent_path());
    SF_INFO info{};
    info.samplerate = soundgen::SAMPLE_RATE;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    std::filesystem::path partial = file.string() + ".partial";
    SNDFILE* out = sf_open(partial.c_str(), SFM_WRITE, &info);
    if (!out) throw std::runtime_error(file.string() + ": " + sf_strerror(nullptr));
    double quality = 0.4;
    sf_command(out, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    sf_count_t written = sf_write_float(out, samples.data(), sf_count_t(samples.size()));
    sf_close(out);
    if (written != sf_count_t(samples.size()))
        throw std::runtime_error(file.string() + ": short write");
    std::filesystem::rename(partial, file);
}

void run(const std::filesystem::path& listFile, const std::filesystem::path& outDir) {
    std::ifstream in(listFile);
    if (!in) throw std::runtime_error("cannot open " + listFile.string());
    nlohmann::json list;
    try {
        list = nlohmann::json::parse(in, nullptr, true, true);
    } catch (const nlohmann::json::exception& error) {
        throw std::runtime_error(listFile.string() + ": " + error.what());
    }
    unsigned seed = 1;
    for (const auto& entry : list) {
        std::string file = entry.at("file");
        soundgen::SoundSpec spec{entry.at("kind"), entry.value("pitch", 1.0),
                                 entry.value("length", 0.0), seed++};
        try {
            writeOgg(outDir / file, soundgen::synthesize(spec));
        } catch (const std::exception& error) {
            throw std::runtime_error(listFile.string() + ": " + file + ": " + error.what());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundGenerator LIST.json OUTPUT_DIR\n");
        return 2;
    }
    try {
        run(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundGenerator: error: %s\n", error.what());
        return 1;
    }
    return 0;
}
