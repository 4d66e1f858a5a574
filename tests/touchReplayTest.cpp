// A headless run of the game that replays an input file on the touch test
// screen gives the same log every time.
#include "tests/testSupport.h"

#include <fstream>
#include <gtest/gtest.h>

namespace touchReplayTest {

// Runs the game headless in the folder, in its single-scene mode on the touch
// test screen, replaying touches.json on the platform (without retina display).
testing_support::RunResult replay(const std::filesystem::path& dir, const std::string& platform) {
    std::ifstream in(dir / "config");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"\"GOTO_SCENE\": false", "\"GOTO_SCENE\": true"},
          {"\"/path/to/scene\"", "\"scenes/test/touchTest\""}}) {
        auto at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    std::ofstream(dir / "config", std::ios::trunc) << text;
    return testing_support::runGame({"--headless", "--frames", "40", "--input", "touches.json",
                                     "--platform", platform, "--retina", "0"},
                                    dir);
}

// The game's own lines: the sanitizers' notes carry process ids.
std::vector<std::string> gameLines(const testing_support::RunResult& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.lines())
        if (line.rfind("==", 0) != 0) lines.push_back(line);
    return lines;
}

// The touch test screen's log lines of a replay.
std::vector<std::string> touchLines(const std::vector<std::string>& lines) {
    std::vector<std::string> touches;
    for (const std::string& line : lines)
        if (line.rfind("touch test:", 0) == 0 || line.rfind("test scene raised", 0) == 0)
            touches.push_back(line);
    return touches;
}

TEST(TouchReplay, PressAndReleaseOnTheTestScreenLogTheSameTwice) {
    auto dir = testing_support::makeWorkDir("touchReplay");
    // The square spans window x 380 to 580 and y 220 to 420; the band y 290 to 350.
    std::ofstream(dir / "touches.json") << R"([
        {"frame": 5, "touch": "down", "x": 480, "y": 320},
        {"frame": 6, "touch": "move", "x": 490, "y": 330},
        {"frame": 7, "touch": "down", "x": 900, "y": 600, "finger": 1},
        {"frame": 8, "touch": "up", "x": 900, "y": 600, "finger": 1},
        {"frame": 9, "touch": "up", "x": 495, "y": 335},
        {"frame": 30, "touch": "down", "x": 480, "y": 320}
    ])";
    auto first = replay(dir, "osx");
    // Each run starts as the first one did: without saved progress.
    for (const char* saved : {"gamestate.json", "gamestate.json.bak"})
        std::filesystem::remove(dir / saved);
    auto second = replay(dir, "osx");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    auto lines = gameLines(first);
    EXPECT_EQ(lines, gameLines(second));
    // The band shares, so the square below it captures too; finger 1 misses both.
    const std::vector<std::string> expect = {
        "touch test:\tband\tdown\t0\t480\t320",
        "touch test:\tsquare\tdown\t0\t480\t320",
        "touch test:\tsquare\tmove\t0\t490\t330",
        "touch test:\tband\tmove\t0\t490\t330",
        "touch test:\tsquare\tup\t0\t495\t335",
        "touch test:\tband\tup\t0\t495\t335",
        "test scene raised event 1. reloading.",
        // A fresh instance of the screen takes the next touch.
        "touch test:\tband\tdown\t0\t480\t320",
        "touch test:\tsquare\tdown\t0\t480\t320",
    };
    EXPECT_EQ(touchLines(lines), expect) << first.output;
}

TEST(TouchReplay, AnIPhoneWithoutRetinaDoublesTheTouchesThatReachTheScreen) {
    auto dir = testing_support::makeWorkDir("touchReplayIphone");
    // A 480 x 320 window: (240, 200) reaches handlers as (480, 400), which the
    // layer converts back to world (0, -80), on the square.
    std::ofstream(dir / "touches.json") << R"([
        {"frame": 5, "touch": "down", "x": 240, "y": 200},
        {"frame": 6, "touch": "up", "x": 240, "y": 200}
    ])";
    auto run = replay(dir, "iphone");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expect = {
        "touch test:\tsquare\tdown\t0\t480\t400",
        "touch test:\tsquare\tup\t0\t480\t400",
        "test scene raised event 1. reloading.",
    };
    EXPECT_EQ(touchLines(run.lines()), expect) << run.output;
}

TEST(TouchReplay, TheBackKeyOfAnAndroidReplayReachesTheCurrentScreen) {
    auto dir = testing_support::makeWorkDir("touchReplayAndroid");
    // A 1280 x 720 view letterboxed to 1080 x 720 from x 100: its centre is the world's.
    std::ofstream(dir / "touches.json") << R"([
        {"frame": 4, "key": "back"},
        {"frame": 5, "touch": "down", "x": 640, "y": 360},
        {"frame": 6, "touch": "up", "x": 640, "y": 360}
    ])";
    auto run = replay(dir, "android");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expect = {
        "touch test:\tback",
        "touch test:\tband\tdown\t0\t640\t360",
        "touch test:\tsquare\tdown\t0\t640\t360",
        "touch test:\tsquare\tup\t0\t640\t360",
        "touch test:\tband\tup\t0\t640\t360",
        "test scene raised event 1. reloading.",
    };
    EXPECT_EQ(touchLines(run.lines()), expect) << run.output;
}

} // namespace touchReplayTest
