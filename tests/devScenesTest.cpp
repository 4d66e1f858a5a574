// The developer test scenes, run in the real game through the single-scene
// mode with injected touches.
#include "tests/gameRunSupport.h"

#include <algorithm>
#include <fstream>

namespace devScenesTest {

using namespace testing_support;

std::filesystem::path sceneDir(const std::string& name, const std::string& scene) {
    auto dir = testing_support::makeWorkDir(name);
    editConfig(dir / "config", {{"GOTO_SCENE", true},
                                {"GOTO_SCENE_FILE", scene},
                                {"TEST_LOAD_RANDOM_WALK", false},
                                {"ENABLE_CONTEXT_REPORT", false}});
    return dir;
}

void writeInput(const std::filesystem::path& dir, const std::string& json) {
    std::ofstream(dir / "input.json") << json;
}

int count(const std::vector<std::string>& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

TEST(DevScenes, TheFlySceneReturnsItsPassToTheSingleSceneLoop) {
    auto dir = sceneDir("flyScene", "scenes/test/pig");
    // The fly buzzes about (663, 162); touches after the first do nothing.
    writeInput(dir, R"([{"frame": 30, "touch": "down", "x": 663, "y": 162},
                        {"frame": 32, "touch": "up", "x": 663, "y": 162},
                        {"frame": 40, "touch": "down", "x": 663, "y": 162},
                        {"frame": 42, "touch": "up", "x": 663, "y": 162}])");
    auto run = runGame({"--headless", "--frames", "320", "--input", "input.json"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_EQ(count(lines, "fly"), 1) << run.output;
    EXPECT_EQ(count(lines, "test scene raised event 1. reloading."), 1) << run.output;
}

TEST(DevScenes, ThePhysicsBodyTakesEveryTouchDownWhereverItLands) {
    auto dir = sceneDir("physicsScene", "scenes/test/box2d");
    writeInput(dir, R"([{"frame": 5, "touch": "down", "x": 20, "y": 20},
                        {"frame": 6, "touch": "up", "x": 20, "y": 20},
                        {"frame": 8, "touch": "down", "x": 900, "y": 600},
                        {"frame": 9, "touch": "up", "x": 900, "y": 600}])");
    auto run = runGame({"--headless", "--frames", "20", "--input", "input.json"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count(run.lines(), "body:onTouchDown"), 2) << run.output;
}

TEST(DevScenes, TheTroughScenePlaysItsRangesInTurnAndPrintsDoneOnce) {
    auto dir = sceneDir("troughScene", "scenes/test/trough");
    // 1 s, then 11 frames at 24 a second, the same at a fifth of the speed,
    // 100 frames pushed and 11 again: about 8.4 s in all.
    auto early = runGame({"--headless", "--frames", "480"}, dir);
    ASSERT_EQ(early.status, 0) << early.output;
    EXPECT_EQ(count(early.lines(), "done"), 0) << early.output;
    auto run = runGame({"--headless", "--frames", "620"}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(count(run.lines(), "done"), 1) << run.output;
}

TEST(DevScenes, TheTouchSceneMovesTheRedButtonAndCancelsAFarRelease) {
    auto dir = sceneDir("touchScene", "scenes/test/touch");
    // Drag the red button (window centre) 100 pixels right, then press the
    // green one (680, 520) and lift the finger 300 pixels away.
    writeInput(dir, R"([{"frame": 5, "touch": "down", "x": 480, "y": 320},
                        {"frame": 6, "touch": "move", "x": 530, "y": 320},
                        {"frame": 7, "touch": "move", "x": 580, "y": 320},
                        {"frame": 8, "touch": "up", "x": 580, "y": 320},
                        {"frame": 12, "touch": "down", "x": 680, "y": 520},
                        {"frame": 13, "touch": "move", "x": 380, "y": 520},
                        {"frame": 14, "touch": "up", "x": 380, "y": 520}])");
    auto run = runGame({"--headless", "--frames", "20", "--input", "input.json", "--screenshot-at",
                        "10:moved.png"},
                       dir);
    ASSERT_EQ(run.status, 0) << run.output;
    auto lines = run.lines();
    EXPECT_GE(count(lines, "background:onTouchDown"), 2) << run.output;
    EXPECT_EQ(count(lines, "button3:onTouchCancel"), 1) << run.output;
    EXPECT_EQ(count(lines, "button:onTouchCancel"), 0) << run.output;
    // The red button now stands 100 pixels right of the centre, the centre shows the background.
    EXPECT_NE(screenshotPixel(dir / "moved.png", 580, 320),
              screenshotPixel(dir / "moved.png", 470, 300));
}

TEST(DevScenes, TheImageViewerPagesThroughTheExampleList) {
    auto dir = testing_support::makeWorkDir("imageViewer");
    editConfig(dir / "config", {{"VIEW_IMAGE_LIST", true},
                                {"TEST_LOAD_RANDOM_WALK", false},
                                {"ENABLE_CONTEXT_REPORT", false}});
    // Drag more than half a page to the left and let go.
    writeInput(dir, R"([{"frame": 20, "touch": "down", "x": 800, "y": 320},
                        {"frame": 22, "touch": "move", "x": 600, "y": 320},
                        {"frame": 24, "touch": "move", "x": 400, "y": 320},
                        {"frame": 26, "touch": "move", "x": 250, "y": 320},
                        {"frame": 40, "touch": "up", "x": 250, "y": 320}])");
    auto run = runGame({"--headless", "--frames", "140", "--input", "input.json", "--screenshot-at",
                        "15:first.png", "--screenshot-at", "139:second.png"},
                       dir);
    ASSERT_EQ(run.status, 0) << run.output;
    // The second page is the touch background: pale blue between its grid lines.
    const std::uint32_t background = 0xEEF2F6;
    EXPECT_NE(screenshotPixel(dir / "first.png", 500, 300), background);
    EXPECT_EQ(screenshotPixel(dir / "second.png", 500, 300), background);
}

} // namespace devScenesTest
