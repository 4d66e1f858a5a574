// A real window under Xvfb: its title and size come from the configuration,
// both renderers draw the same picture in it, and an error that ends the main
// function fails the run.
#include "tests/gameRunSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace windowTest {

TEST(Window, UnderXvfbHasTheTitleAndTheConfiguredSize) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1") !=
        0)
        GTEST_SKIP() << "xvfb-run or xwininfo is not installed";
    std::string command = std::string("cd '") + NIMBO_WORK_DIR +
                          "' && xvfb-run -a -s '-screen 0 1280x800x24' sh -c "
                          "'SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \"" NIMBO_BINARY
                          "\" --frames 600 >/dev/null 2>&1 & pid=$!; "
                          "for i in 1 2 3 4 5 6 7 8 9 10; do sleep 0.5; "
                          "xwininfo -root -tree | grep -q \"Nimbo Quiz 2\" && break; done; "
                          "xwininfo -root -tree | grep \"Nimbo Quiz 2\"; kill $pid; wait' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    pclose(pipe);
    EXPECT_NE(output.find("\"Nimbo Quiz 2\""), std::string::npos) << output;
    EXPECT_NE(output.find("960x640"), std::string::npos) << output;
}

// Runs a shell command (single quotes not allowed) in `dir` under a fresh
// Xvfb display, with SDL drawing to it and playing no sound; returns what it
// printed, errors included.
std::string underXvfb(const std::filesystem::path& dir, const std::string& command) {
    std::string line = "cd '" + dir.string() +
                       "' && xvfb-run -a -s '-screen 0 1280x800x24' sh -c "
                       "'SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy " +
                       command + "' 2>&1";
    std::string output;
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return output;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    pclose(pipe);
    return output;
}

// The art viewer's first screen drawn in a window under Xvfb with the renderer.
std::string viewerShot(const std::filesystem::path& dir, const std::string& renderer,
                       std::string& output) {
    std::string shot = (dir / (renderer + ".png")).string();
    output += underXvfb(dir, "\"" NIMBO_BINARY "\" --renderer " + renderer +
                                 " --fixed-step --frames 12 --screenshot-at 10:" + shot);
    return shot;
}

// An error that ends the main function (here a missing screen script of the
// single-scene entry) ends a run in a window by itself, with the error as its
// last line and exit status 1, as it does headless.
TEST(Window, AnErrorEndingTheMainFunctionEndsTheRunWithStatusOne) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = testing_support::gameDir(
        "windowMainError", {{"GOTO_SCENE", true}, {"GOTO_SCENE_FILE", "scenes/test/noSuchScreen"}});
    // No --frames: the run must end by itself (timeout's status is 124). The
    // sanitizer build's leak check stays off: the X11 and D-Bus libraries of a
    // window keep allocations of their own to the end, which it would report
    // after the error line, exiting 1 whatever the game's status.
    std::string output = underXvfb(dir, "ASAN_OPTIONS=detect_leaks=0 timeout 30 \"" NIMBO_BINARY
                                        "\"; echo \"exit status $?\"");
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 2u) << output;
    EXPECT_EQ(lines[lines.size() - 2], "ERROR: file not found \"scenes/test/noSuchScreen\"")
        << output;
    EXPECT_EQ(lines.back(), "exit status 1") << output;
}

TEST(Window, AcceleratedAndSoftwareRenderersDrawTheSamePicture) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    auto dir = testing_support::makeWorkDir("windowRenderers");
    std::ifstream in(dir / "config");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"\"GOTO_SCENE\": false", "\"GOTO_SCENE\": true"},
          {"\"/path/to/scene\"", "\"scenes/test/artViewer\""},
          // The random walk's overlay shows the start time, which differs between the two runs.
          {"\"TEST_LOAD_RANDOM_WALK\": true", "\"TEST_LOAD_RANDOM_WALK\": false"}})
        text.replace(text.find(from), from.size(), to);
    std::ofstream(dir / "config", std::ios::trunc) << text;

    std::string accelOutput, softOutput;
    std::string accelerated = viewerShot(dir, "accelerated", accelOutput);
    std::string software = viewerShot(dir, "software", softOutput);
    EXPECT_EQ(accelOutput.find("no accelerated renderer"), std::string::npos) << accelOutput;
    SDL_Surface* a = IMG_Load(accelerated.c_str());
    SDL_Surface* b = IMG_Load(software.c_str());
    ASSERT_TRUE(a && b) << accelOutput << softOutput;
    SDL_Surface* pa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* pb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_EQ(pa->w, pb->w);
    ASSERT_EQ(pa->h, pb->h);
    // Filtering and blending round a little differently; nothing moves.
    int worst = 0;
    for (int y = 0; y < pa->h; ++y)
        for (int x = 0; x < pa->w; ++x) {
            auto at = [x, y](SDL_Surface* s) {
                return static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
            };
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(
                    worst, std::abs(int((at(pa) >> shift) & 255) - int((at(pb) >> shift) & 255)));
        }
    EXPECT_LE(worst, 4);
    for (SDL_Surface* s : {a, b, pa, pb})
        SDL_FreeSurface(s);
}

} // namespace windowTest
