// The fail screen, the checkpoint's review prompt and the Android dialog in
// the real binary, headless, driven by injected touches and dialog answers
// through their developer screens.
#include "tests/testSupport.h"

#include <SDL_image.h>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace screensRunTest {

struct ScreenRun {
    testing_support::RunResult result;
    std::filesystem::path dir;
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : result.lines())
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        return found;
    }
};

// Texts built by appending (see tap): a JSON list of entries, a quoted text.
std::string jsonList(std::initializer_list<std::string> entries) {
    std::string text = "[";
    for (const std::string& entry : entries) {
        if (text.size() > 1) text += ", ";
        text += entry;
    }
    text += "]";
    return text;
}
std::string quote(const std::string& text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// Runs a developer screen in the single-scene mode with its arguments,
// replaying `input`, for `frames` frames, with extra options.
ScreenRun runScreen(const std::string& name, const std::string& screen, const std::string& args,
                    const std::string& input, int frames, std::vector<std::string> options = {}) {
    ScreenRun run;
    run.dir = testing_support::makeWorkDir(name);
    std::ifstream in(run.dir / "config");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    for (auto [from, to] :
         {std::pair<std::string, std::string>{"\"GOTO_SCENE\": false", "\"GOTO_SCENE\": true"},
          {"\"/path/to/scene\"", quote(screen)},
          {"\"GOTO_SCENE_RUN_ARGS\": []", std::string("\"GOTO_SCENE_RUN_ARGS\": ") + args},
          {"\"TEST_LOAD_RANDOM_WALK\": true", "\"TEST_LOAD_RANDOM_WALK\": false"}}) {
        auto at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    std::ofstream(run.dir / "config", std::ios::trunc) << text;
    std::ofstream(run.dir / "input.json") << input;
    std::vector<std::string> argv = {"--headless", "--frames",    std::to_string(frames), "--input",
                                     "input.json", "--documents", run.dir.string()};
    argv.insert(argv.end(), options.begin(), options.end());
    run.result = testing_support::runGame(argv, run.dir);
    return run;
}

// A tap at a world point of the 960 x 640 desktop window (built by
// appending: GCC 12 at -O3 misreads a literal prefixed to a temporary string).
std::string tap(int frame, double x, double y) {
    std::string at = ", \"x\": ";
    at += std::to_string(480 + x);
    at += ", \"y\": ";
    at += std::to_string(320 - y);
    at += "}";
    std::string text = "{\"frame\": ";
    text += std::to_string(frame);
    text += ", \"touch\": \"down\"";
    text += at;
    text += ", {\"frame\": ";
    text += std::to_string(frame + 2);
    text += ", \"touch\": \"up\"";
    text += at;
    return text;
}

// The colour of a screenshot's pixel.
SDL_Color pixelAt(const std::filesystem::path& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return {};
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    auto* p = static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    SDL_Color c{p[0], p[1], p[2], p[3]};
    SDL_FreeSurface(rgba);
    return c;
}

TEST(ScreensRun, InSceneOneATouchWhereContinueStandsDoesNothing) {
    // Continue stands at x 250 in the other layouts; its right half lies
    // beyond Start over, which moves to x 200.
    ScreenRun run = runScreen("failSceneOne", "scenes/test/failTest", "[3, 1]",
                              jsonList({tap(20, 335, -241), tap(60, -180, -241)}), 100,
                              {"--screenshot-at", "40:shot.png"});
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(run.lines("fail test:"), std::vector<std::string>{"fail test: event 1"});
    // No Continue is drawn: the sky shows where it would stand.
    SDL_Color c = pixelAt(run.dir / "shot.png", 480 + 335, 320 + 241);
    EXPECT_EQ(c.r, 183);
    EXPECT_EQ(c.g, 227);
    EXPECT_EQ(c.b, 250);
}

TEST(ScreensRun, ContinueRaisesItsEventOnlyAfterTheAppleIsEaten) {
    const std::string input = jsonList({tap(20, 250, -241)});
    // Thirteen frames at 24 per second: the event comes about 33 frames after the release.
    ScreenRun early = runScreen("continueEarly", "scenes/test/failTest", "[2, 2]", input, 40);
    ScreenRun late = runScreen("continueLate", "scenes/test/failTest", "[2, 2]", input, 80,
                               {"--screenshot-at", "79:shot.png"});
    ASSERT_EQ(early.result.status, 0) << early.result.output;
    ASSERT_EQ(late.result.status, 0) << late.result.output;
    EXPECT_TRUE(early.lines("fail test:").empty());
    ASSERT_FALSE(late.lines("fail test:").empty());
    EXPECT_EQ(late.lines("fail test:").front(), "fail test: event 3");
}

TEST(ScreensRun, TheAndroidDialogAnswersOnTheTouchDownAndIgnoresTouchesBesideIt) {
    // A tap on the dim, then a touch-down on Yes with no release in the run.
    ScreenRun run = runScreen("androidDialog", "scenes/test/dialogTest", "[]",
                              jsonList({tap(10, 0, 250), tap(14, 250, -200),
                                        R"({"frame": 30, "touch": "down", "x": 330, "y": 380})"}),
                              32);
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    EXPECT_EQ(run.lines("dialog test:"), std::vector<std::string>{"dialog test: yes"});
}

TEST(ScreensRun, TheLastCheckpointAsksForAReviewOnDevicesAndSavesRateNow) {
    struct Case {
        const char* platform;
        const char* link;
    };
    const Case cases[] = {{"android", "open link market://details?id=com.quenlith.nimboquiz2"},
                          {"iphone", "open link itms-apps://itunes.apple.com/app/"
                                     "id000000000?action=write-review"}};
    const std::string input = R"([{"frame": 20, "touch": "down", "x": 100, "y": 100},
        {"frame": 22, "touch": "up", "x": 100, "y": 100},
        {"frame": 40, "dialog": "positive"}])";
    for (const Case& c : cases) {
        ScreenRun run = runScreen(std::string("review-") + c.platform, "scenes/test/checkpointTest",
                                  "[5, 42.26, true]", input, 90,
                                  {"--platform", c.platform, "--screenshot-at", "30:prompt.png"});
        ASSERT_EQ(run.result.status, 0) << run.result.output;
        std::vector<std::string> lines = run.result.lines();
        std::vector<std::string> flow;
        for (const std::string& line : lines)
            if (line.rfind("dialog", 0) == 0 || line.rfind("open link", 0) == 0 ||
                line.rfind("checkpoint test:", 0) == 0)
                flow.push_back(line);
        EXPECT_EQ(flow, (std::vector<std::string>{"dialog shown: Like Nimbo Quiz?",
                                                  "dialog answered: Rate Now", c.link,
                                                  "checkpoint test: event 2"}))
            << c.platform;
        std::ifstream saved(run.dir / "gamestate.json");
        std::string text((std::istreambuf_iterator<char>(saved)), {});
        EXPECT_NE(text.find("\"haveRatedApp\": true"), std::string::npos) << c.platform;
    }
    ScreenRun desktop =
        runScreen("review-osx", "scenes/test/checkpointTest", "[5, 42.26, true]", input, 60);
    EXPECT_TRUE(desktop.lines("dialog shown").empty());
    EXPECT_EQ(desktop.lines("checkpoint test:"),
              std::vector<std::string>{"checkpoint test: event 2"});
}

} // namespace screensRunTest
