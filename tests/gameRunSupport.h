#pragma once
// Whole-game runs of the menus and the episode flow: a working folder with a
// changed configuration (and, for the flow, the test episodes), input files
// of touches at world points, the progress file and screenshot pixels.
#include "tests/testSupport.h"

#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace testing_support {

using Json = nlohmann::json;

// Reads a configuration file (comments allowed), sets the keys, writes it
// back. Every key must already stand in the file (a misspelt one would
// change nothing).
inline void editConfig(const std::filesystem::path& file, const Json& keys) {
    std::ifstream in(file);
    Json doc = Json::parse(in, nullptr, true, true);
    for (const auto& [key, value] : keys.items()) {
        EXPECT_TRUE(doc[0].contains(key)) << file << ": " << key;
        doc[0][key] = value;
    }
    std::ofstream(file, std::ios::trunc) << doc.dump(2);
}

// A working folder whose development and release configurations both get the
// keys; with testEpisodes, episodes/ holds the test episodes instead of the game's.
inline std::filesystem::path gameDir(const std::string& name, const Json& keys,
                                     bool testEpisodes = false) {
    std::filesystem::path dir = makeWorkDir(name);
    for (const char* file : {"config", "default.config"})
        editConfig(dir / file, keys);
    if (testEpisodes) {
        std::filesystem::remove(dir / "episodes");
        std::filesystem::copy(std::filesystem::path(NIMBO_SOURCE_DIR) / "tests/fixtures/episodes",
                              dir / "episodes");
    }
    return dir;
}

// Writes an input file of the entries in frame order (stable). The order is
// taken from the frames kept beside them, so sorting never reads the documents.
inline void writeInputFile(const std::filesystem::path& file, const std::vector<int>& frames,
                           const std::vector<Json>& entries) {
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&frames](std::size_t a, std::size_t b) { return frames[a] < frames[b]; });
    Json list = Json::array();
    for (std::size_t i : order)
        list.push_back(entries[i]);
    std::ofstream(file, std::ios::trunc) << list.dump();
}

// Builds an input file of touches at world points of the 960 x 640 screen
// (the headless window is 960 x 640, so window = (480 + x, 320 - y)), back
// keys and level-sensor readings.
class Touches {
  public:
    Touches& down(int frame, double x, double y, int finger = 0) {
        return add(frame, "down", x, y, finger);
    }
    Touches& move(int frame, double x, double y, int finger = 0) {
        return add(frame, "move", x, y, finger);
    }
    Touches& up(int frame, double x, double y, int finger = 0) {
        return add(frame, "up", x, y, finger);
    }
    // A touch-down and its release two frames later at the same point.
    Touches& tap(int frame, double x, double y, int finger = 0) {
        return down(frame, x, y, finger).up(frame + 2, x, y, finger);
    }
    Touches& back(int frame) { return entry(frame, {{"frame", frame}, {"key", "back"}}); }
    Touches& level(int frame, const std::array<double, 3>& reading) {
        return entry(frame, {{"frame", frame}, {"level", reading}});
    }
    void write(const std::filesystem::path& file) const { writeInputFile(file, mFrames, mEntries); }

  private:
    Touches& add(int frame, const char* phase, double x, double y, int finger) {
        return entry(frame, {{"frame", frame},
                             {"touch", phase},
                             {"x", 480 + x},
                             {"y", 320 - y},
                             {"finger", finger}});
    }
    Touches& entry(int frame, Json json) {
        mFrames.push_back(frame);
        mEntries.push_back(std::move(json));
        return *this;
    }
    std::vector<int> mFrames;
    std::vector<Json> mEntries;
};

// The index of the first line at or after `from` that contains the text, or -1.
inline int findLine(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = std::max(from, 0); i < int(lines.size()); ++i)
        if (lines[i].find(text) != std::string::npos) return i;
    return -1;
}

inline int countLines(const std::vector<std::string>& lines, const std::string& text) {
    return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    }));
}

// The progress file of a working folder.
inline Json progress(const std::filesystem::path& dir) {
    std::ifstream in(dir / "gamestate.json");
    return Json::parse(in, nullptr, true, true);
}

// A pixel of a saved screenshot as 0xRRGGBB (0 when the file cannot be read).
inline std::uint32_t screenshotPixel(const std::filesystem::path& file, int x, int y) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded) return 0;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return 0;
    std::uint32_t pixel =
        static_cast<const std::uint32_t*>(argb->pixels)[y * (argb->pitch / 4) + x] & 0xFFFFFF;
    SDL_FreeSurface(argb);
    return pixel;
}

inline int red(std::uint32_t rgb) {
    return int(rgb >> 16) & 0xFF;
}
inline int green(std::uint32_t rgb) {
    return int(rgb >> 8) & 0xFF;
}
inline int blue(std::uint32_t rgb) {
    return int(rgb) & 0xFF;
}

} // namespace testing_support
