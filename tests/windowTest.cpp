// A real window under Xvfb: its title and size come from the configuration.
#include <array>
#include <cstdio>
#include <cstdlib>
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
