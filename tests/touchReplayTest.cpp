// A headless run that replays an input file on the touch test screen gives
// the same log every time. The run is the game's own host (options, start-up,
// frame loop) with a main script that shows scenes/test/touchTest.
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/contextMgr.h"
#include "common/objects/navMgr.h"
#include "common/platform/host.h"
#include "engine/loop.h"
#include "tests/testSupport.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Runs this test binary's child test below in the folder, with the input file
// and the platform (an iphone or ipad without a retina display).
testing_support::RunResult replay(const std::filesystem::path& dir, const std::string& platform) {
    std::string command =
        "cd '" + dir.string() + "' && NIMBO_REPLAY=" + platform + " SDL_VIDEODRIVER=dummy " +
        "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null timeout 60 " +
        std::filesystem::read_symlink("/proc/self/exe").string() +
        " --gtest_filter=TouchReplayRun.DISABLED_Run" + " --gtest_also_run_disabled_tests 2>&1";
    testing_support::RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
    result.status = pclose(pipe);
    return result;
}

// Whether a line is the game's: gtest's lines (with timings), the audio
// libraries' complaints and the sanitizers' notes (with process ids) are not.
bool isGameLine(const std::string& line) {
    for (const char* prefix : {"[", "Running main", "Note:", "AL lib"})
        if (line.rfind(prefix, 0) == 0) return false;
    bool sanitizer = line.size() > 2 && line[0] == '=' && line[1] == '=' && std::isdigit(line[2]);
    return !sanitizer && line.find("ALSA") == std::string::npos;
}

std::vector<std::string> gameLines(const testing_support::RunResult& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.lines())
        if (isGameLine(line)) lines.push_back(line);
    return lines;
}

} // namespace

// The child: the game's host with --headless and --input, showing the test screen.
TEST(TouchReplayRun, DISABLED_Run) {
    const char* platform = std::getenv("NIMBO_REPLAY");
    if (!platform) GTEST_SKIP();
    nimbo::registerModule("main", [] {
        nimbo::navMgr.start([] {
            auto context = nimbo::contextMgr.newContext();
            auto scene = nimbo::navMgr.load(context, "scene", "scenes/test/touchTest");
            std::any event = nimbo::navMgr.goTo(scene);
            auto done = std::any_cast<std::optional<int>>(&event);
            nimbo::print("touch test:", "ended with event", done && *done ? **done : 0, "in frame",
                         int(engine::Loop::instance().frame()));
            engine::Loop::instance().quit();
        });
    });
    const char* argv[] = {"nimbo-quiz",      "--headless", "--frames", "120",      "--input",
                          "touches.json",    "--platform", platform,   "--retina", "0",
                          "--screenshot-at", "3:shot.png"};
    EXPECT_EQ(nimbo::runHost(12, argv), 0);
}

// The touch test screen's log lines of a replay.
std::vector<std::string> touchLines(const std::vector<std::string>& lines) {
    std::vector<std::string> touches;
    for (const std::string& line : lines)
        if (line.rfind("touch test:", 0) == 0) touches.push_back(line);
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
    auto first = replay(dir, "osx"), second = replay(dir, "osx");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    auto lines = gameLines(first);
    EXPECT_EQ(lines, gameLines(second));
    // The band shares, so the square below it captures too; finger 1 misses both.
    const std::vector<std::string> expect = {
        "touch test:\tband\tdown\t0\t480\t320",          "touch test:\tsquare\tdown\t0\t480\t320",
        "touch test:\tsquare\tmove\t0\t490\t330",        "touch test:\tband\tmove\t0\t490\t330",
        "touch test:\tsquare\tup\t0\t495\t335",          "touch test:\tband\tup\t0\t495\t335",
        "touch test:\tended with event\t1\tin frame\t9", // the screen ended: nothing after it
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
        "touch test:\tended with event\t1\tin frame\t6",
    };
    EXPECT_EQ(touchLines(gameLines(run)), expect) << run.output;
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
        "touch test:\tended with event\t1\tin frame\t6",
    };
    EXPECT_EQ(touchLines(gameLines(run)), expect) << run.output;
}
