// A real window under Xvfb: its title and size come from the configuration,
// and both renderers draw the same picture in it.
#include "tests/testSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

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

namespace {

// The art viewer's first screen drawn in a window under Xvfb with the renderer.
std::string viewerShot(const std::filesystem::path& dir, const std::string& renderer,
                       std::string& output) {
    std::string shot = (dir / (renderer + ".png")).string();
    std::string command =
        "cd '" + dir.string() +
        "' && xvfb-run -a -s '-screen 0 1280x800x24' sh -c "
        "'SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \"" NIMBO_BINARY "\" --renderer " +
        renderer + " --fixed-step --frames 12 --screenshot-at 10:" + shot + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return shot;
    std::array<char, 512> buffer;
    while (std::fgets(buffer.data(), int(buffer.size()), pipe))
        output += buffer.data();
    pclose(pipe);
    return shot;
}

} // namespace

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
